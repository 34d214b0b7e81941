// Find anything: Ctrl+F from every destination, results as the person types, arrows, Enter opening each kind
// of result where it lives, Escape, the translated states and what screen readers hear.

#include "UiTestSupport.h"

#include "core/db/records/PlanCategory.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "support/StoredRecord.h"
#include "ui/common/IconButton.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/kanban/KanbanView.h"
#include "ui/kanban/KbListItemView.h"
#include "ui/plan/PlanEditorLauncher.h"
#include "ui/search/SearchView.h"
#include "ui/shell/MainView.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// A constant instead of the clock, so the stored task carries the same time in each run.
constexpr qint64 kNow = 1765000000000;

// The records every test searches: a plan with a task, a board with a list, a card with a checklist
// item, a comment and a label.
struct Records {
    Plan plan;
    PlanTask task;
    KbKanban board;
    KbList list;
    KbCard card;
    KbChecklistItem item;
    KbComment comment;

    // The order matters, since each record needs the id of its parent: plan before task, then
    // board, list, card, checklist and item. The texts are chosen for the queries: "review" occurs
    // in the plan's and the card's name with different case, while "单词", "牛奶" and "tomorrow" each
    // occur in one record.
    Records() {
        KanbanRecords kanban;
        plan = addPlan(kanban.newId(), QStringLiteral("Weekly review"));
        task = stored(PlanTask::make(
            {.dateTime = kNow, .id = kanban.newId(), .planId = plan.id, .comment = QStringLiteral("复习单词")}));
        board = kanban.addKanban(QStringLiteral("Garden board"), 0);
        list = kanban.addList(board.id, QStringLiteral("Seedlings"));
        card = kanban.addCard(list, QStringLiteral("Review slides"));
        const KbChecklist checklist = kanban.addChecklist(card, QStringLiteral("Steps"), 1);
        item = kanban.addItem(checklist, QStringLiteral("Buy 牛奶"));
        comment = stored(KbComment::make({.id = kanban.newId(),
                                          .kanbanId = board.id,
                                          .listId = list.id,
                                          .cardId = card.id,
                                          .content = QStringLiteral("see <b>you</b> tomorrow")}));
    }
};

MainView* mainView(AppFixture& fixture) {
    return fixture.screen<MainView>();
}

// Ctrl+F where the keyboard is, as a person presses it.
SearchView* pressFind(AppFixture& fixture) {
    // The key goes to the widget that has the focus, so the shortcut is tried from where the
    // keyboard really is. With no focus at all, the window receives it.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : fixture.window.get(), Qt::Key_F, Qt::ControlModifier);
    return mainView(fixture)->searchView();
}

// Typed text: Latin letters by key, Chinese as an input method commits it.
void type(QLineEdit* field, const QString& text) {
    for (const QChar c : text) {
        // Works through the text one UTF-16 unit at a time, so it suits characters that fit in a
        // single unit, as the ones used here do.
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
        } else {
            // A commit event delivers the finished character, as no key of the keyboard stands for
            // it.
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(field, &commit);
        }
    }
}

// Opens the panel and replaces its query. A panel that is missing or still hidden is returned
// untouched, so no key is typed into it and the caller's checks decide.
SearchView* searchFor(AppFixture& fixture, const QString& query) {
    SearchView* view = pressFind(fixture);
    if (!view || !view->isVisible())
        return view;
    // Should the field still hold an earlier query, typing would add to it: "review" searched
    // twice would become "reviewreview".
    view->field()->clear();
    type(view->field(), query);
    return view;
}

// Tells headers from hits by their flags: a row that is not enabled is a header. For "review" the
// rows of the plan and the card are passed over, which leaves "Plans" and "Cards" in list order.
QStringList headers(const SearchView* view) {
    QStringList out;
    for (int i = 0; i < view->results()->count(); ++i)
        if (!(view->results()->item(i)->flags() & Qt::ItemIsEnabled))
            out << view->results()->item(i)->text();
    return out;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void findIsReachedFromEveryDestination_data();
    void findIsReachedFromEveryDestination();
    void resultsFollowTheTypingWithTheirCount();
    void arrowsMoveAndEnterOpensEachKind_data();
    void arrowsMoveAndEnterOpensEachKind();
    void aListOpensItsBoardThere();
    void aCategoryOpensThePlanDestination();
    void storedMarkupIsShownAsText();
    void screenshots();
};

// Qt Test runs this after each test function and each data row, also when a check has failed and
// returned early. The openers set by the arrow test refer to its local lists, so they must not
// outlive it.
void TestSearch::cleanup() {
    PlanEditorLauncher::setOpenerForTests({});
    CardEditorLauncher::setOpenerForTests({});
}

// The rows come from the main view's own count, so a destination added there is tested without a
// change here.
void TestSearch::findIsReachedFromEveryDestination_data() {
    QTest::addColumn<int>("destination");
    for (int i = 0; i < MainView::destinationCount; ++i)
        QTest::newRow(qPrintable(MainView::destinationText(i))) << i;
}

void TestSearch::findIsReachedFromEveryDestination() {
    QFETCH(int, destination);
    AppFixture fixture(true);
    mainView(fixture)->select(destination);
    // The keyboard where a person left it: on the first control of the destination, or at rest.
    if (const QList<QWidget*> controls = controlsOf(mainView(fixture)->currentTab());
        !controls.isEmpty() && destination % 2 == 0)
        controls.first()->setFocus();
    // Must be read before Ctrl+F moves the focus into the field. It may be null when the keyboard
    // was at rest, and then there is no widget to compare after Escape.
    QWidget* before = QApplication::focusWidget();
    SearchView* view = pressFind(fixture);
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(QApplication::focusWidget(), view->field());
    QCOMPARE(view->status()->text(),
             QStringLiteral("Find plans, tasks, boards, cards, checklists, comments and labels."));
    QTest::keyClick(view->field(), Qt::Key_Escape);
    QVERIFY(!view->isVisible());
    // Escape closed the panel and nothing else: the destination stays, the keyboard goes back.
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/MainView"));
    QCOMPARE(mainView(fixture)->selectedIndex(), destination);
    if (before)
        QCOMPARE(QApplication::focusWidget(), before);
    // The close button closes it too.
    view = pressFind(fixture);
    QTRY_VERIFY(view->isVisible());
    view->closeButton()->click();
    QVERIFY(!view->isVisible());
}

void TestSearch::resultsFollowTheTypingWithTheirCount() {
    AppFixture fixture(true);
    const Records records;
    SearchView* view = searchFor(fixture, QStringLiteral("review"));
    // Waits for the count, since results may arrive after the last key. The two are the plan and
    // the card; header rows are not counted.
    QTRY_COMPARE(view->resultCount(), 2);
    QCOMPARE(headers(view), (QStringList{"Plans", "Cards"}));
    QCOMPARE(view->status()->text(), QStringLiteral("2 results"));
    // Screen readers hear the count with the field and the list.
    QCOMPARE(view->field()->accessibleDescription(), QStringLiteral("2 results"));
    QCOMPARE(view->results()->accessibleDescription(), QStringLiteral("2 results"));
    // The first hit is current without any arrow key, which lets Enter open it straight away.
    QCOMPARE(view->currentHit()->id, records.plan.id);
    // The field's clear button sits inside it, in its middle.
    auto* clear = view->field()->findChild<QToolButton*>();
    QVERIFY(clear);
    // Qt shows the clear button only while the field holds text, so this has to come after the
    // typing.
    QTRY_VERIFY(clear->isVisible());
    QVERIFY2(view->field()->rect().contains(clear->geometry()),
             qPrintable(QStringLiteral("button %1,%2 %3x%4 in a field %5 high")
                            .arg(clear->x())
                            .arg(clear->y())
                            .arg(clear->width())
                            .arg(clear->height())
                            .arg(view->field()->height())));
    // One pixel is allowed because QRect rounds its centre down. In a field 33 high the centre is
    // 16, while a button 16 high placed at 8 spans 8 to 23 and has its centre at 15.
    QVERIFY(qAbs(clear->geometry().center().y() - view->field()->rect().center().y()) <= 1);

    // One Chinese character is enough.
    view->field()->clear();
    // The character stands at the end of "Buy 牛奶", so a match inside a word is needed to find it.
    type(view->field(), QStringLiteral("奶"));
    QTRY_COMPARE(view->resultCount(), 1);
    QCOMPARE(headers(view), QStringList{"Checklist items"});
    QCOMPARE(view->status()->text(), QStringLiteral("1 result"));

    // What the person typed is searched as text, quotes and operators included.
    type(view->field(), QStringLiteral(" \"AND\""));
    // The keys were added to the query already there, so the field now holds 奶 "AND" and the
    // message repeats it unchanged inside its own quotes. The wait bridges the time in which the
    // previous result still stands.
    QTRY_COMPARE(view->status()->text(), QStringLiteral("Nothing matches \"奶 \"AND\"\"."));
    QCOMPARE(view->resultCount(), 0);
    QCOMPARE(view->field()->accessibleDescription(), view->status()->text());

    view->field()->clear();
    // An empty field brings back the opening hint, not a message that nothing matches.
    QTRY_COMPARE(view->status()->text(),
                 QStringLiteral("Find plans, tasks, boards, cards, checklists, comments and labels."));
    QCOMPARE(view->results()->count(), 0);
}

// `downs` is the number of Down presses before Enter, and `opened` names the kind of hit. The
// kinds "card", "item" and "comment" share one expectation, because all three open the card they
// belong to.
void TestSearch::arrowsMoveAndEnterOpensEachKind_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("opened");
    // "review" finds the plan, then (past the Cards header) the card.
    QTest::newRow("plan") << "review" << 0 << "plan";
    // One press is enough although the "Cards" header lies between the two hits, since the
    // selection skips headers.
    QTest::newRow("card, past a header") << "review" << 1 << "card";
    QTest::newRow("down stops at the last") << "review" << 5 << "card";
    QTest::newRow("task") << "单词" << 0 << "task";
    QTest::newRow("checklist item") << "牛奶" << 0 << "item";
    QTest::newRow("comment") << "tomorrow" << 0 << "comment";
}

void TestSearch::arrowsMoveAndEnterOpensEachKind() {
    QFETCH(QString, query);
    QFETCH(int, downs);
    QFETCH(QString, opened);
    AppFixture fixture(true);
    const Records records;
    QList<QPair<qint64, qint64>> plans;
    QList<qint64> cards;
    PlanEditorLauncher::setOpenerForTests(
        [&](QWidget*, qint64 planId, qint64 taskId) { plans << qMakePair(planId, taskId); });
    CardEditorLauncher::setOpenerForTests([&](QWidget*, const CardEditorRequest& request) {
        // A failure here leaves the lambda before the id is recorded, so the comparison of `cards`
        // further down fails as well.
        QVERIFY(!request.isNew && !request.mustSetReminder);
        cards << request.cardId;
    });
    SearchView* view = searchFor(fixture, query);
    QTRY_VERIFY(view->resultCount() > 0);
    // The arrows are sent to the field, not to the list: a person keeps typing there while moving
    // through the results.
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(view->field(), Qt::Key_Down);
    QTest::keyClick(view->field(), Qt::Key_Return);
    QVERIFY(!view->isVisible());
    // A plan that is opened without a task is requested with task id 0.
    if (opened == QLatin1String("plan"))
        QCOMPARE(plans, (QList<QPair<qint64, qint64>>{{records.plan.id, 0}}));
    else if (opened == QLatin1String("task"))
        QCOMPARE(plans, (QList<QPair<qint64, qint64>>{{records.plan.id, records.task.id}}));
    else
        QCOMPARE(cards, QList<qint64>{records.card.id});
    // The editor of the other kind must not have been asked for anything.
    if (opened == QLatin1String("plan") || opened == QLatin1String("task"))
        QVERIFY(cards.isEmpty());
    else
        QVERIFY(plans.isEmpty());

    // Up comes back from the card to the plan.
    if (downs > 0) {
        // Enter closed the panel, so the search is made afresh. Only the "review" rows press Down,
        // and they have the two hits that the next wait needs.
        view = searchFor(fixture, query);
        QTRY_VERIFY(view->resultCount() > 1);
        QTest::keyClick(view->field(), Qt::Key_Down);
        QTest::keyClick(view->field(), Qt::Key_Up);
        QCOMPARE(view->currentHit()->id, records.plan.id);
    }
}

void TestSearch::aListOpensItsBoardThere() {
    AppFixture fixture(true);
    const Records records;
    SearchView* view = searchFor(fixture, QStringLiteral("seedlings"));
    QTRY_COMPARE(view->resultCount(), 1);
    QCOMPARE(headers(view), QStringList{"Lists"});
    MainView* main = mainView(fixture);
    // The Enter key of the number pad is a key of its own in Qt. The other tests press Return, so
    // both are covered.
    QTest::keyClick(view->field(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/KanbanView"));
    auto* board = fixture.screen<KanbanView>();
    QVERIFY(board);
    QCOMPARE(board->kanban().id, records.board.id);
    // The column is checked for null first, as it may not exist yet while the wait is polling.
    QTRY_VERIFY(board->column(records.list.id) && board->column(records.list.id)->hasFocus());
    // The board is a screen above the main view: Ctrl+F belongs to the main view alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    // `isVisibleTo` asks whether the panel would show if the main view did. `isVisible` would be
    // false under a hidden main view even with the panel open, and so would prove nothing.
    QVERIFY(!view->isVisibleTo(main));
    QVERIFY(board->column(records.list.id)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(fixture.app->currentRoute(), QStringLiteral("/MainView"));
}

void TestSearch::aCategoryOpensThePlanDestination() {
    AppFixture fixture(true);
    PlanCategory category;
    category.id = 1764000000001;
    category.name = QStringLiteral("Languages");
    stored(category);
    // Starts on another destination, so that ending on the plan shows that the hit moved there.
    mainView(fixture)->select(MainView::about);
    SearchView* view = searchFor(fixture, QStringLiteral("languages"));
    QTRY_COMPARE(view->resultCount(), 1);
    QTest::keyClick(view->field(), Qt::Key_Return);
    QCOMPARE(mainView(fixture)->selectedIndex(), int(MainView::plan));
}

void TestSearch::storedMarkupIsShownAsText() {
    AppFixture fixture(true);
    KanbanRecords kanban;
    const KbKanban board = kanban.addKanban(QStringLiteral("Board"), 0);
    const KbList list = kanban.addList(board.id, QStringLiteral("List"));
    // The searched word stands between two tags. With the tags removed and the outer space
    // trimmed, "& plan" remains as the title.
    kanban.addCard(list, QStringLiteral("<img src=x> & <i>plan</i>"));
    SearchView* view = searchFor(fixture, QStringLiteral("plan"));
    QTRY_COMPARE(view->resultCount(), 1);
    // Markup is taken out of what is shown; whatever remains is shown literally, never as markup.
    QCOMPARE(view->currentHit()->title, QStringLiteral("& plan"));
    const auto* title = view->results()
                            ->itemWidget(view->results()->currentItem())
                            ->findChild<QLabel*>(QStringLiteral("searchResultTitle"));
    QVERIFY(title);
    // The label's text carries the ampersand in escaped form, so that it appears as a plain "&" to
    // the reader.
    QVERIFY(title->text().contains(QStringLiteral("&amp;")));
    QVERIFY(!title->text().contains(QStringLiteral("<img")));
}

void TestSearch::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    const Records records;
    // Takes two steps as functions: the first brings the panel into the state to be pictured, the
    // second dismisses it again.
    screenshotAllVariants(
        fixture, QStringLiteral("search"),
        [&] {
            SearchView* view = searchFor(fixture, QStringLiteral("re"));
            // Waits for hits, so that no picture is taken of a list still empty.
            QTRY_VERIFY(view->resultCount() > 0);
        },
        [&] { mainView(fixture)->searchView()->dismiss(); });
    screenshotAllVariants(
        fixture, QStringLiteral("search_nothing"),
        [&] {
            SearchView* view = searchFor(fixture, QStringLiteral("zebra"));
            QTRY_VERIFY(view->status()->text() != QString() && view->resultCount() == 0);
        },
        [&] { mainView(fixture)->searchView()->dismiss(); });
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
