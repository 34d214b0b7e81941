// The label editor: default colour, preselected colour, the 64-character limit, refusal of an empty
// (or blank) title, Enter confirming, keyboard and screenshots.

#include "UiTestSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbLabelDao.h"
#include "support/KanbanRecords.h"
#include "ui/card/ColorDot.h"
#include "ui/card/LabelEditorView.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/TextField.h"
#include "ui/common/TitledDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// The editor is opened for this owner and labels() queries the same id, so a label saved by the
// dialog is the one the tests read back.
constexpr qint64 kOwner = 4242;

// Finds the new dialog as the topmost overlay, so no other overlay may open after showDialog().
// Without a label the editor creates a new one on confirming; with a label it changes that stored
// record.
TitledDialog* openEditor(AppFixture& fixture, const std::optional<KbLabel>& label = std::nullopt) {
    LabelEditorView::showDialog(fixture.window.get(), kOwner, label);
    return qobject_cast<TitledDialog*>(OverlayDialog::topmost());
}

std::vector<KbLabel> labels() {
    return AppDatabase::instance().kbLabelDao().getAllForOwner(kOwner);
}

} // namespace

// Each test builds its own AppFixture and counts on it starting with no labels for kOwner;
// otherwise the checks for no label or exactly one would fail.
class TestLabelEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titlesAreCheckedAfterTrimming_data();
    void titlesAreCheckedAfterTrimming();
    void coloursStartBlackOrStored();
    void keyboardReachAndNames();
    void screenshots();
};

// An empty "stored" value means the title must be refused; any other value is the name expected in
// the database.
void TestLabelEditor::titlesAreCheckedAfterTrimming_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("trimmed") << "  urgent "
                             << "urgent";
    QTest::newRow("64 characters") << QString(64, QLatin1Char('x')) << QString(64, QLatin1Char('x'));
    // The 65th character is dropped while typing, so the title is shortened to 64 and saved rather
    // than refused.
    QTest::newRow("65 typed, 64 taken") << QString(65, QLatin1Char('y')) << QString(64, QLatin1Char('y'));
}

void TestLabelEditor::titlesAreCheckedAfterTrimming() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    AppFixture fixture(true);
    TitledDialog* dialog = openEditor(fixture);
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Edit label"));
    auto* editor = dialog->findChild<LabelEditorView*>();
    // The editor focuses the title by itself, but perhaps only once events have run, hence the
    // retry.
    QTRY_VERIFY(editor->titleField()->edit()->hasFocus());
    QTest::keyClicks(editor->titleField()->edit(), typed);
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    // A refusal must leave the dialog open with its message and write nothing.
    if (stored.isEmpty()) {
        QVERIFY(dialog->isVisible());
        QCOMPARE(editor->titleField()->error(), QStringLiteral("Required"));
        QVERIFY(labels().empty());
        return;
    }
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(labels().size(), std::size_t(1));
    QCOMPARE(labels()[0].name, stored);
}

void TestLabelEditor::coloursStartBlackOrStored() {
    AppFixture fixture(true);
    TitledDialog* dialog = openEditor(fixture);
    auto* editor = dialog->findChild<LabelEditorView*>();
    // The tests address the dots by their position in this list: 0 is the default, 2 and 13 are
    // two other colours.
    const QList<ColorDot*> dots = editor->findChildren<ColorDot*>();
    QCOMPARE(dots.size(), 15);
    // Colours are compared as qint64 because a value such as 0xFF009688 (4278228616) does not fit
    // in a signed 32-bit int.
    QCOMPARE(editor->color(), qint64(0x73000000));
    QVERIFY(dots[0]->isSelected());
    dots[2]->click();
    QVERIFY(dots[2]->isSelected());
    QVERIFY(!dots[0]->isSelected());
    dialog->closeButton()->click();
    QTRY_VERIFY(!dialog->isVisible());
    // The close control saves nothing.
    QVERIFY(labels().empty());

    KanbanRecords records;
    KbLabel label = records.addLabel(kOwner, QStringLiteral("urgent"));
    label.color = 0xFF009688;
    // The colour is changed in the database too, so the stored record and the copy given to the
    // editor agree.
    AppDatabase::instance().kbLabelDao().replaceOne(label);
    dialog = openEditor(fixture, label);
    // The editor found earlier belonged to the closed dialog, so it is looked up again.
    editor = dialog->findChild<LabelEditorView*>();
    QCOMPARE(editor->color(), qint64(0xFF009688));
    QVERIFY(editor->findChildren<ColorDot*>()[13]->isSelected());
    editor->findChildren<ColorDot*>()[2]->click();
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    QTRY_VERIFY(!dialog->isVisible());
    // Reading by the old id shows that the edit changed the existing record.
    QCOMPARE(AppDatabase::instance().kbLabelDao().getOne(label.id)->color, qint64(0xFF2196F3));
}

void TestLabelEditor::keyboardReachAndNames() {
    AppFixture fixture(true);
    TitledDialog* dialog = openEditor(fixture);
    // The helper returns its findings as text; an empty string means it found none, and otherwise
    // QVERIFY2 prints them.
    const QString problems = checkKeyboardAndNames(dialog);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestLabelEditor::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    screenshotAllVariants(fixture, QStringLiteral("label_editor"), [&] {
        TitledDialog* dialog = openEditor(fixture);
        // Confirming the empty title puts the "Required" message into the picture.
        dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    });
}

QTEST_MAIN(TestLabelEditor)
#include "tst_labeleditor.moc"
