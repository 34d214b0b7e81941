// A clicked reminder raises the window and opens its record: the plan with the task selected, or the card
// editor (for a checklist item, the editor of the item's card).

#include "UiTestSupport.h"

#include "core/db/records/TodoEntry.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/DesktopScheduler.h"
#include "core/reminder/RecordingNotifier.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/plan/PlanEditorLauncher.h"

#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// What the shell asked the editors to open, as "plan <planId> task <taskId>" or "card <cardId>".
struct OpenedEditors {
    // Both openers capture `this`, so the object must stay where it was built and outlive any
    // click. The tests make it a local that is never copied or moved.
    OpenedEditors() {
        PlanEditorLauncher::setOpenerForTests([this](QWidget* context, qint64 planId, qint64 taskId) {
            contexts << context;
            opened << QStringLiteral("plan %1 task %2").arg(planId).arg(taskId);
        });
        CardEditorLauncher::setOpenerForTests([this](QWidget* context, const CardEditorRequest& request) {
            contexts << context;
            // A plain request for card 12 gives "card 12", while a new card or a forced reminder
            // adds a suffix. An expected text without a suffix therefore also checks that both
            // flags are false.
            opened << QStringLiteral("card %1%2%3")
                          .arg(request.cardId)
                          .arg(request.isNew ? QStringLiteral(" new") : QString())
                          .arg(request.mustSetReminder ? QStringLiteral(" must remind") : QString());
        });
    }
    // Puts empty openers in place of the lambdas, which would otherwise keep a pointer to this
    // destroyed object and write through it in the next test row.
    ~OpenedEditors() {
        PlanEditorLauncher::setOpenerForTests({});
        CardEditorLauncher::setOpenerForTests({});
    }
    QStringList opened;
    // Filled in step with `opened`: entry n is the widget that was passed along with the nth
    // request.
    QList<QWidget*> contexts;
};

// The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
// scheduler then owns the notifier, so the caller must not delete the result or use it after
// another notifier has been set.
RecordingNotifier* recordingNotifier() {
    auto notifier = std::make_unique<RecordingNotifier>();
    RecordingNotifier* raw = notifier.get();
    AlarmManager::instance().scheduler().setNotifier(std::move(notifier));
    return raw;
}

} // namespace

class TestReminderOpen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickOpensTheRecord_data();
    void clickOpensTheRecord();
    void notificationsOfferOpeningOnlyWhileTheWindowLives();
};

// An expected text of "card" stands for the fixture's card, whose id is only known at run time,
// and an empty one means that no editor may open. The plan row can spell out 7 and 70 because the
// test chooses those ids itself.
void TestReminderOpen::clickOpensTheRecord_data() {
    QTest::addColumn<int>("entryType");
    QTest::addColumn<QString>("entry"); // which record of the fixture is clicked
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plan task") << TodoEntry::kPlanTask << "task" << true << "plan 7 task 70";
    QTest::newRow("card") << TodoEntry::kCard << "card" << true << "card";
    QTest::newRow("checklist item opens its card") << TodoEntry::kChecklistItem << "item" << true << "card";
    QTest::newRow("task whose plan is gone") << TodoEntry::kPlanTask << "orphan task" << true << "";
    QTest::newRow("deleted card") << TodoEntry::kCard << "missing" << true << "";
    // The id belongs to a real card here, so only the type can be the reason that nothing opens.
    QTest::newRow("unknown type") << 9 << "card" << true << "";
    // The card is stored in this row as in the others, so only the missing login keeps the editor
    // shut.
    QTest::newRow("logged out") << TodoEntry::kCard << "card" << false << "";
}

void TestReminderOpen::clickOpensTheRecord() {
    QFETCH(int, entryType);
    QFETCH(QString, entry);
    QFETCH(bool, loggedIn);
    QFETCH(QString, expected);
    AppFixture fixture(loggedIn);
    RecordingNotifier* notifier = recordingNotifier();
    OpenedEditors editors;

    addPlan(7, QStringLiteral("Plan"));
    addTask(70, 7, 1764000000000);
    addTask(80, 8, 1764000000000); // plan 8 does not exist
    KanbanRecords kanban;
    const KbKanban board = kanban.addKanban(QStringLiteral("Board"), 0);
    const KbList list = kanban.addList(board.id, QStringLiteral("List"));
    const KbCard card = kanban.addCard(list, QStringLiteral("Card"));
    const KbChecklist checklist = kanban.addChecklist(card, QStringLiteral("Checklist"), 1);
    const KbChecklistItem item = kanban.addItem(checklist, QStringLiteral("Item"));
    const QMap<QString, qint64> ids{{QStringLiteral("task"), 70},
                                    {QStringLiteral("orphan task"), 80},
                                    {QStringLiteral("card"), card.id},
                                    {QStringLiteral("item"), item.id},
                                    {QStringLiteral("missing"), card.id + 1000}};
    // Serves the card row and the checklist item row alike: the item's own id is clicked, yet the
    // text must carry the id of its card.
    if (expected == QLatin1String("card"))
        expected = QStringLiteral("card %1").arg(card.id);

    // Emitting the notifier's signal stands in for the click. Events are processed afterwards so
    // that a handler queued on the event loop has run before the lists are read.
    Q_EMIT notifier->opened(ids.value(entry), entryType);
    QCoreApplication::processEvents();

    // Comparing the whole list also catches a record that opens twice, or an editor that opens
    // where none should.
    QCOMPARE(editors.opened, expected.isEmpty() ? QStringList() : QStringList{expected});
    if (!expected.isEmpty()) {
        // The editor opens as a sheet over the screen the person is on.
        QCOMPARE(editors.contexts.value(0), fixture.app->currentScreen());
        QVERIFY(fixture.window->isVisible());
    }
}

void TestReminderOpen::notificationsOfferOpeningOnlyWhileTheWindowLives() {
    RecordingNotifier* notifier = recordingNotifier();
    QVERIFY(!notifier->offersOpening());
    {
        // The inner block sets the fixture's lifetime: its window is gone at the closing brace,
        // before the last check. The notifier is installed ahead of it, so the first check runs
        // without a window.
        AppFixture fixture(true);
        QVERIFY(notifier->offersOpening());
    }
    QVERIFY(!notifier->offersOpening());
}

QTEST_MAIN(TestReminderOpen)
#include "tst_reminderopen.moc"
