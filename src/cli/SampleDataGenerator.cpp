/*
 * Splits the requested number of records over ten tables by fixed shares and inserts made-up rows,
 * parents before children, so that a child picks its parent from rows inserted in the same run.
 * One Random, started from the seed, supplies words, colours and choices, and one IdSource
 * supplies the ids. Table sizes read before and after the transaction give the counts returned.
 * All draws come from one stream, so the order of the loops, and of the assignments inside them,
 * decides what a seed produces.
 */
#include "cli/SampleDataGenerator.h"

#include "core/base/Clock.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace orbit {

namespace {

// Adding, removing or reordering words changes the texts an existing seed gives.
const QStringList kWords = {
    QStringLiteral("review"), QStringLiteral("chapter"),    QStringLiteral("garden"),  QStringLiteral("release"),
    QStringLiteral("budget"), QStringLiteral("vocabulary"), QStringLiteral("meeting"), QStringLiteral("design"),
    QStringLiteral("draft"),  QStringLiteral("travel"),     QStringLiteral("lesson"),  QStringLiteral("backlog"),
    QStringLiteral("notes"),  QStringLiteral("invoice"),    QStringLiteral("workout"), QStringLiteral("reading"),
};

// The engine's number sequence is fixed by the C++ standard, but how uniform_int_distribution maps
// it to a range is left to the library, so a seed repeats its data only with the same standard
// library.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Both ends are included, and lo must not exceed hi.
    qint64 range(qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(engine_); }
    // Needs n of at least 1, because the first word is capitalised without a check. Words may
    // repeat within one text.
    QString words(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << kWords[int(range(0, kWords.size() - 1))];
        out[0][0] = out[0][0].toUpper();
        return out.join(QLatin1Char(' '));
    }
    // The top byte is fixed at FF and only the lower 24 bits are drawn.
    qint64 color() { return 0xFF000000LL | range(0, 0xFFFFFF); }
    // The vector must not be empty, as the upper bound would then be -1; the loops below test for
    // that before they pick.
    template <class T> const T& pick(const std::vector<T>& v) { return v[std::size_t(range(0, qint64(v.size()) - 1))]; }

private:
    std::mt19937_64 engine_;
};

// Strictly increasing time-based ids, as the models hand them out.
class IdSource {
public:
    // Follows the clock while it is ahead and otherwise counts on from the last id. With the clock
    // at 1000 for three calls the ids are 1000, 1001 and 1002; a fourth call at 1001 gives 1003. A
    // clock that is set back therefore cannot cause a duplicate within one run.
    qint64 next() {
        const qint64 now = Clock::now();
        last_ = last_ < now ? now : last_ + 1;
        return last_;
    }

private:
    qint64 last_ = 0;
};

} // namespace

std::map<QString, qint64> SampleDataGenerator::generate(qint64 records) {
    // Shares of the total per table, in per mille; children outnumber their parents.
    const std::array<std::pair<const char*, int>, 10> shares{{{"PlanCategories", 20},
                                                              {"Plans", 80},
                                                              {"PlanTasks", 300},
                                                              {"KbKanbans", 20},
                                                              {"KbLists", 60},
                                                              {"KbCards", 200},
                                                              {"KbChecklists", 60},
                                                              {"KbChecklistItems", 140},
                                                              {"KbComments", 70},
                                                              {"KbLabels", 50}}};
    // How many rows each table is to get; the loops below take their limits from it.
    std::map<QString, qint64> want;
    qint64 assigned = 0;
    for (const auto& [table, share] : shares) {
        // The division rounds down, but a positive request gives every table at least one row, so
        // that no child lacks a parent. Asking for 5 records therefore writes 10.
        const qint64 n = std::max<qint64>(records > 0 ? 1 : 0, records * share / 1000);
        want[QString::fromLatin1(table)] = n;
        assigned += n;
    }
    // PlanTasks takes what rounding down left over. For 1005 records the shares come to 1002, and
    // PlanTasks goes from 301 to 304.
    if (records > assigned)
        want[QStringLiteral("PlanTasks")] += records - assigned;

    Random rnd(seed_);
    // Shared by all the loops, so an id is not used twice even across tables of this run.
    IdSource ids;
    AppDatabase& db = AppDatabase::instance();
    auto counts = [&] {
        std::map<QString, qint64> n;
        for (const auto& [table, share] : shares) // table names are constants
            n[QString::fromLatin1(table)] = db.connection().queryInt(std::string("SELECT COUNT(*) FROM ") + table);
        return n;
    };
    // The tables may already hold rows, so their sizes are noted before the first insert and
    // subtracted at the end.
    const std::map<QString, qint64> before = counts();
    Transaction transaction(db.connection());
    const qint64 now = Clock::now();

    std::vector<qint64> categories;
    for (qint64 i = 0; i < want[QStringLiteral("PlanCategories")]; ++i) {
        PlanCategory c;
        c.id = ids.next();
        c.name = rnd.words(1);
        c.iconName = QStringLiteral("category");
        c.iconTint = rnd.color();
        db.planCategoryDao().insertOne(c);
        categories.push_back(c.id);
    }
    std::vector<qint64> plans;
    for (qint64 i = 0; i < want[QStringLiteral("Plans")]; ++i) {
        Plan p;
        p.id = ids.next();
        p.category = categories.empty() ? 0 : rnd.pick(categories);
        p.title = rnd.words(3);
        p.description = rnd.words(8);
        p.material = rnd.words(2);
        // The order number counts through the whole table, not per parent: where a table has
        // parents, the children of one parent get rising numbers with gaps.
        p.customOrder = i;
        db.planDao().insertOne(p);
        plans.push_back(p.id);
    }
    for (qint64 i = 0; i < want[QStringLiteral("PlanTasks")] && !plans.empty(); ++i) {
        PlanTask t;
        t.id = ids.next();
        t.planId = rnd.pick(plans);
        // Between 30 days ago and 60 days ahead, in milliseconds (86400000 to a day). It is
        // relative to the time of the run, so the same seed gives other dates later.
        t.dateTime = now + rnd.range(-30, 60) * 86400000LL;
        t.comment = rnd.words(4);
        t.rate = rnd.range(0, 5);
        db.planTaskDao().insertOne(t);
    }
    std::vector<qint64> kanbans;
    for (qint64 i = 0; i < want[QStringLiteral("KbKanbans")]; ++i) {
        KbKanban k;
        k.id = ids.next();
        k.name = rnd.words(2);
        k.description = rnd.words(6);
        k.frameColor = rnd.color();
        k.boardColor = rnd.color();
        k.customOrder = i;
        db.kbKanbanDao().insertOne(k);
        kanbans.push_back(k.id);
    }
    // Whole rows are kept from here on, not just ids, because each level below copies the ids of
    // all its ancestors.
    std::vector<KbList> lists;
    for (qint64 i = 0; i < want[QStringLiteral("KbLists")] && !kanbans.empty(); ++i) {
        KbList l;
        l.id = ids.next();
        l.kanbanId = rnd.pick(kanbans);
        l.name = rnd.words(1);
        l.headColor = rnd.color();
        l.bodyColor = rnd.color();
        l.customOrder = i;
        db.kbListDao().insertOne(l);
        lists.push_back(l);
    }
    std::vector<KbCard> cards;
    for (qint64 i = 0; i < want[QStringLiteral("KbCards")] && !lists.empty(); ++i) {
        const KbList& list = rnd.pick(lists);
        KbCard c;
        c.id = ids.next();
        // Both ids come from the same list, so a card never names a board other than its list's.
        c.kanbanId = list.kanbanId;
        c.listId = list.id;
        c.name = rnd.words(3);
        c.description = rnd.words(10);
        c.customOrder = i;
        c.status = rnd.range(0, 1);
        db.kbCardDao().insertOne(c);
        cards.push_back(c);
    }
    std::vector<KbChecklist> checklists;
    for (qint64 i = 0; i < want[QStringLiteral("KbChecklists")] && !cards.empty(); ++i) {
        const KbCard& card = rnd.pick(cards);
        KbChecklist c;
        c.id = ids.next();
        c.kanbanId = card.kanbanId;
        c.listId = card.listId;
        c.cardId = card.id;
        c.name = rnd.words(2);
        c.customOrder = i;
        c.isExpanded = true;
        db.kbChecklistDao().insertOne(c);
        checklists.push_back(c);
    }
    for (qint64 i = 0; i < want[QStringLiteral("KbChecklistItems")] && !checklists.empty(); ++i) {
        const KbChecklist& checklist = rnd.pick(checklists);
        KbChecklistItem item;
        item.id = ids.next();
        item.kanbanId = checklist.kanbanId;
        item.listId = checklist.listId;
        item.cardId = checklist.cardId;
        item.checklistId = checklist.id;
        item.name = rnd.words(3);
        item.status = rnd.range(0, 1);
        item.customOrder = i;
        db.kbChecklistItemDao().insertOne(item);
    }
    for (qint64 i = 0; i < want[QStringLiteral("KbComments")] && !cards.empty(); ++i) {
        const KbCard& card = rnd.pick(cards);
        KbComment c;
        c.id = ids.next();
        c.kanbanId = card.kanbanId;
        c.listId = card.listId;
        c.cardId = card.id;
        c.content = rnd.words(12);
        c.color = rnd.color();
        db.kbCommentDao().insertOne(c);
    }
    for (qint64 i = 0; i < want[QStringLiteral("KbLabels")] && (!cards.empty() || !kanbans.empty()); ++i) {
        KbLabel l;
        l.id = ids.next();
        // Three labels in four go to a card and the rest to a board: of the draws 0 to 3, only 0
        // chooses a board. When one side is empty the other is taken without a draw.
        const bool onCard = !cards.empty() && (kanbans.empty() || rnd.range(0, 3) > 0);
        l.ownerId = onCard ? rnd.pick(cards).id : rnd.pick(kanbans);
        l.name = rnd.words(1);
        l.color = rnd.color();
        l.customOrder = i;
        db.kbLabelDao().insertOne(l);
    }
    // An insert that throws leaves the function before this point, so nothing has been committed
    // then.
    transaction.commit();

    std::map<QString, qint64> written = counts();
    for (auto& [table, n] : written)
        n -= before.at(table);
    return written;
}

} // namespace orbit
