// The About destination: texts, contact entries copying to the clipboard, terms and the version line.

#include "UiTestSupport.h"

#include "core/base/Version.h"
#include "ui/about/ContactEntry.h"
#include "ui/about/TabAboutView.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TermsDialog.h"
#include "ui/shell/MainView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {
// Looks the tab up again on each call, so it also works after a change of theme or language has
// replaced the widgets. Needs MainView as the current screen, which a logged-in fixture provides.
TabAboutView* openAbout(AppFixture& fixture) {
    fixture.screen<MainView>()->select(MainView::about);
    return qobject_cast<TabAboutView*>(fixture.screen<MainView>()->currentTab());
}
} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contactEntriesCopyTheirValue_data();
    void contactEntriesCopyTheirValue();
    void aboutTextNamesNoOtherSystem_data();
    void aboutTextNamesNoOtherSystem();
    void versionLineAndHiddenAboutDialog();
    void termsButtons_data();
    void termsButtons();
    void keyboardReachAndNames();
    void screenshots();
};

// Each row pairs one entry with one way of pressing it, not every combination. With both flags
// false the entry is clicked with the mouse.
void TestAbout::contactEntriesCopyTheirValue_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<bool>("byAssistiveTechnology");
    QTest::newRow("WeChat, click") << 0 << false << false;
    QTest::newRow("Email, keyboard") << 3 << true << false;
    QTest::newRow("QQ, screen reader") << 2 << false << true;
}

void TestAbout::contactEntriesCopyTheirValue() {
    QFETCH(int, index);
    QFETCH(bool, byKeyboard);
    QFETCH(bool, byAssistiveTechnology);
    AppFixture fixture(true);
    TabAboutView* about = openAbout(fixture);
    const QList<ContactEntry*> entries = about->findChildren<ContactEntry*>();
    // The index relies on the order in which findChildren() returns the entries. The count and the
    // names at both ends catch a change in that order before a wrong entry is pressed.
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0]->accessibleName(), QStringLiteral("WeChat official account"));
    QCOMPARE(entries[3]->accessibleName(), QStringLiteral("Email"));
    ContactEntry* entry = entries[index];
    // Without this, text copied by an earlier row could satisfy the comparison below.
    QGuiApplication::clipboard()->clear();
    // Assistive technology announces the entries as buttons and can press them.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), entry->accessibleName());
    if (byAssistiveTechnology) {
        // Presses through the accessibility interface, the way a screen reader does, with no mouse
        // or key event involved.
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (byKeyboard) {
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_Space);
    } else {
        QTest::mouseClick(entry, Qt::LeftButton);
    }
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), entry->value());
    // The clipboard was cleared, so an entry with an empty value would pass the comparison above
    // without copying anything.
    QVERIFY(!entry->value().isEmpty());
    QVERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Copied to clipboard"));
}

// Names are written in lower case because the test lowers the label text before searching; a
// capital letter here would never match.
void TestAbout::aboutTextNamesNoOtherSystem_data() {
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("kernel"); // the kernel type of that system
    QTest::newRow("macOS") << "macos"
                           << "darwin";
    QTest::newRow("Windows") << "windows"
                             << "winnt";
    QTest::newRow("Linux") << "linux"
                           << "linux";
}

void TestAbout::aboutTextNamesNoOtherSystem() {
    QFETCH(QString, system);
    QFETCH(QString, kernel);
    // One row is skipped on each of these systems: on Linux the "linux" row is, while the labels
    // are still searched for "macos" and "windows".
    if (QSysInfo::kernelType() == kernel)
        QSKIP("the system the program runs on may be named");
    AppFixture fixture(true);
    // Covers the labels only, and finds the name inside longer words as well. The offending text
    // becomes the failure message.
    for (QLabel* label : openAbout(fixture)->findChildren<QLabel*>()) {
        QVERIFY2(!label->text().toLower().contains(system), qPrintable(label->text()));
    }
}

void TestAbout::versionLineAndHiddenAboutDialog() {
    AppFixture fixture(true);
    TabAboutView* about = openAbout(fixture);
    // Both parts come from the version constants, so a release needs no change here: version 1.2.3
    // with build 45 would read "Version 1.2.3+45".
    QCOMPARE(about->versionLabel()->text(), QStringLiteral("Version ") + QString::fromLatin1(version::kVersion) +
                                                QLatin1Char('+') + QString::fromLatin1(version::kBuildNumber));
    QVERIFY(about->findChild<QLabel*>(QStringLiteral("aboutThanks"))->text() ==
            QStringLiteral("Thanks for using Orbit On Desktop"));
    // The button shows neither icon nor text, yet a click on it must open the dialog with the
    // version.
    QVERIFY(about->hiddenAboutButton()->icon().isNull());
    QVERIFY(about->hiddenAboutButton()->text().isEmpty());
    about->hiddenAboutButton()->click();
    QTRY_VERIFY(qobject_cast<AlertDialog*>(OverlayDialog::topmost()));
    auto* alert = qobject_cast<AlertDialog*>(OverlayDialog::topmost());
    QVERIFY(alert->messageLabel()->text().contains(QString::fromLatin1(version::kVersion)));
}

void TestAbout::termsButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("service") << "serviceTermsButton"
                             << "《服务协议》";
    QTest::newRow("privacy") << "privacyTermsButton"
                             << "《隐私条款》";
}

void TestAbout::termsButtons() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    // The expected titles are Chinese, so the window has to run in that language; "zh" is not "en"
    // and therefore selects Simplified Chinese.
    AppFixture fixture(true, QStringLiteral("zh"));
    // The button is found by its object name, so the names in the data rows must match those set
    // in the tab.
    openAbout(fixture)->findChild<QPushButton*>(button)->click();
    QTRY_VERIFY(qobject_cast<TermsDialog*>(OverlayDialog::topmost()));
    auto* terms = qobject_cast<TermsDialog*>(OverlayDialog::topmost());
    QCOMPARE(terms->titleLabel()->text(), title);
}

void TestAbout::keyboardReachAndNames() {
    AppFixture fixture(true);
    TabAboutView* about = openAbout(fixture);
    // The invisible button is passed as hidden: it need not be reached, and the check fails if Tab
    // stops on it.
    const QString problems = checkKeyboardAndNames(about, {about->hiddenAboutButton()});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestAbout::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    // The tab is opened afresh for each variant. No close callback is needed, because the helper
    // closes open overlays after each picture.
    screenshotAllVariants(fixture, QStringLiteral("about_dialog"),
                          [&] { openAbout(fixture)->hiddenAboutButton()->click(); });
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
