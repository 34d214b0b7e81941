/*
 * Turns the entry type and id of a reminder into the place to open, looking up the record and its
 * holder at the time of the call. Whether the record is done plays no part, so a completed one
 * still opens.
 */
#include "core/reminder/ReminderTarget.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/records/TodoEntry.h"

namespace orbit {

namespace {

// Both cards and checklist items end here, so the card's existence is checked in one place.
std::optional<ReminderTarget> cardTarget(qint64 cardId) {
    if (!AppDatabase::instance().kbCardDao().getOne(cardId))
        return std::nullopt;
    ReminderTarget target;
    target.kind = ReminderTarget::Kind::card;
    target.cardId = cardId;
    return target;
}

} // namespace

std::optional<ReminderTarget> ReminderTarget::of(int entryType, qint64 entryId) {
    AppDatabase& db = AppDatabase::instance();
    switch (entryType) {
    case TodoEntry::kPlanTask: {
        const auto task = db.planTaskDao().getOne(entryId);
        if (!task || !db.planDao().getOne(task->planId))
            return std::nullopt;
        ReminderTarget target;
        target.kind = Kind::planTask;
        target.planId = task->planId;
        target.taskId = task->id;
        return target;
    }
    case TodoEntry::kCard:
        return cardTarget(entryId);
    case TodoEntry::kChecklistItem: {
        const auto item = db.kbChecklistItemDao().getOne(entryId);
        if (!item)
            return std::nullopt;
        // The item may exist while its card does not; cardTarget() then returns none.
        return cardTarget(item->cardId);
    }
    default:
        return std::nullopt;
    }
}

} // namespace orbit
