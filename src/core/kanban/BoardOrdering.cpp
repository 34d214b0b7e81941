#include "core/kanban/BoardOrdering.h"

#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/KanbanModel.h"

#include <algorithm>
#include <optional>

namespace orbit {

namespace {

constexpr qint64 kDefaultOrder = 16777215;

template <class R> std::vector<R> inDisplayOrder(std::vector<R> rows) {
    std::sort(rows.begin(), rows.end(), [](const R& a, const R& b) {
        return a.customOrder != b.customOrder ? a.customOrder < b.customOrder : a.id < b.id;
    });
    return rows;
}

// Places `moved` among `siblings` (display order, without it) and writes the records whose order
// changes. False when the record is already at that place.
template <class R, class Dao> bool place(Dao& dao, R moved, std::vector<R> siblings, int index) {
    index = std::clamp(index, 0, int(siblings.size()));
    std::vector<qint64> orders;
    orders.reserve(siblings.size());
    for (const R& sibling : siblings)
        orders.push_back(sibling.customOrder);

    // Already there: the record sits between the same neighbours in the current display order.
    std::vector<R> current = siblings;
    current.push_back(moved);
    current = inDisplayOrder(std::move(current));
    const auto at = std::find_if(current.begin(), current.end(), [&](const R& r) { return r.id == moved.id; });
    if (int(at - current.begin()) == index)
        return false;

    const std::vector<qint64> next = BoardOrdering::ordersAfterInsert(orders, index);
    for (int i = 0, sibling = 0; i < int(next.size()); ++i) {
        if (i == index) {
            if (moved.customOrder != next[std::size_t(i)]) {
                moved.customOrder = next[std::size_t(i)];
                dao.replaceOne(moved);
            }
            continue;
        }
        R& record = siblings[std::size_t(sibling++)];
        if (record.customOrder != next[std::size_t(i)]) {
            record.customOrder = next[std::size_t(i)];
            dao.replaceOne(record);
        }
    }
    return true;
}

} // namespace

std::vector<qint64> BoardOrdering::ordersAfterInsert(const std::vector<qint64>& orders, int index) {
    index = std::clamp(index, 0, int(orders.size()));
    std::vector<qint64> result = orders;
    const bool hasBefore = index > 0;
    const bool hasAfter = index < int(orders.size());
    const qint64 before = hasBefore ? orders[std::size_t(index - 1)] : 0;
    const qint64 after = hasAfter ? orders[std::size_t(index)] : 0;

    // A record whose neighbours leave room goes in between; the siblings stay as they are. Neighbours
    // that tie (or are out of order) leave none, whatever their ids say.
    std::optional<qint64> between;
    if (!hasBefore && !hasAfter)
        between = kDefaultOrder;
    else if (!hasBefore && after > 1)
        between = after / 2;
    else if (!hasAfter && before + kStep <= kMaxOrder && before >= 0)
        between = before + kStep;
    else if (hasBefore && hasAfter && after - before >= 2)
        between = before + (after - before) / 2;
    if (between) {
        result.insert(result.begin() + index, *between);
        return result;
    }

    result.insert(result.begin() + index, 0);
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = qint64(i + 1) * kStep;
    return result;
}

bool BoardOrdering::moveCard(qint64 cardId, qint64 listId, int index) {
    AppDatabase& db = AppDatabase::instance();
    Transaction transaction;
    std::optional<KbCard> card = db.kbCardDao().getOne(cardId);
    if (!card || !db.kbListDao().getOne(listId))
        return false;
    const bool otherList = card->listId != listId;
    if (otherList) {
        // The same operation as the move picker, so the card's checklists, items and comments follow.
        if (!KanbanModel::moveCardTreeToList(cardId, listId))
            return false;
        card = db.kbCardDao().getOne(cardId);
    }
    std::vector<KbCard> siblings = db.kbCardDao().getAllForList(listId);
    std::erase_if(siblings, [cardId](const KbCard& c) { return c.id == cardId; });
    // A move to another list is a change even when the card lands where its order already puts it.
    const bool changed = place(db.kbCardDao(), *card, inDisplayOrder(std::move(siblings)), index);
    if (!changed && !otherList)
        return false;
    transaction.commit();
    return true;
}

bool BoardOrdering::moveList(qint64 listId, int index) {
    AppDatabase& db = AppDatabase::instance();
    Transaction transaction;
    const std::optional<KbList> list = db.kbListDao().getOne(listId);
    if (!list)
        return false;
    std::vector<KbList> siblings = db.kbListDao().getAllForKanban(list->kanbanId);
    std::erase_if(siblings, [listId](const KbList& l) { return l.id == listId; });
    if (!place(db.kbListDao(), *list, inDisplayOrder(std::move(siblings)), index))
        return false;
    transaction.commit();
    return true;
}

qint64 BoardOrdering::orderForNewCard(qint64 listId) {
    qint64 last = 0;
    for (const KbCard& card : AppDatabase::instance().kbCardDao().getAllForList(listId))
        last = std::max(last, card.customOrder);
    if (last <= kDefaultOrder)
        return kDefaultOrder;
    return last + kStep <= kMaxOrder ? last + kStep : last;
}

} // namespace orbit
