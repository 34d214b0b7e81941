/*
 * Creates a card with an armed reminder, and works out which editor a calendar event should open.
 * createCard() writes the alarm and the card inside one transaction and returns the new id.
 * editorTargetOf() only reads: it looks the event up in the database, asks the caller whether the
 * event is still shown, and fills in the target last, so a failed step returns the target as
 * constructed.
 */
#include "core/calendar/CalendarActions.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/Utils.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/records/TodoEntry.h"
#include "core/kanban/KanbanModel.h"
#include "core/reminder/AlarmManager.h"

namespace orbit {

namespace {

const QString kTag = QStringLiteral("MiniEventListView");

// The event's own text ends the line, so the log tells which event could not be opened.
void logMissing(const char* what, const CalendarEvent& event) {
    Log::e(kTag,
           QStringLiteral("_showEventEditor() - ") + QLatin1String(what) + QStringLiteral(" => ") + event.toString());
}

} // namespace

qint64 CalendarActions::createCard() {
    // The reminder falls on the next half-hour mark: a card made at 10:10 is due at 10:30.
    const QDateTime remindAt = Utils::atFuture(Clock::nowLocal());
    KbCard card = KbCard::make({.id = KanbanModel::genNewId(),
                                .kanbanId = 0,
                                .listId = 0,
                                .name = QString(),
                                .remindTime = remindAt.toMSecsSinceEpoch()});
    // The card and its armed reminder are stored together or not at all.
    Transaction transaction;
    // The alarm needs the card's id and the stored card needs the alarm's id, so the id is
    // generated first and the insert comes after this call.
    card.alarmId = AlarmManager::instance().setAlarm(card.id, TodoEntry::kCard, remindAt);
    AppDatabase::instance().kbCardDao().insertOne(card);
    transaction.commit();
    return card.id;
}

// An empty stillShown skips that check. It is asked after the lookups, so its answer is current
// when the target is filled in.
EventEditorTarget CalendarActions::editorTargetOf(const CalendarEvent& event, const std::function<bool()>& stillShown) {
    AppDatabase& db = AppDatabase::instance();
    EventEditorTarget target;
    switch (event.type) {
    case TodoEntry::kCard:
    case TodoEntry::kChecklistItem: {
        qint64 cardId = event.id;
        // A checklist item has no editor target of its own; it leads to the card that holds it.
        if (event.type == TodoEntry::kChecklistItem) {
            const auto item = db.kbChecklistItemDao().getOne(event.id);
            if (!item) {
                logMissing("did not find event", event);
                return target;
            }
            cardId = item->cardId;
        }
        // Checked for both kinds of event, so a target never names a card that the lookup didn't
        // find.
        if (!db.kbCardDao().getOne(cardId)) {
            logMissing("did not find event", event);
            return target;
        }
        if (stillShown && !stillShown())
            return target;
        target.kind = EventEditorTarget::Kind::card;
        target.cardId = cardId;
        return target;
    }
    case TodoEntry::kPlanTask: {
        const auto plan = db.planTaskDao().getParent(event.id);
        if (!plan) {
            logMissing("did not find plan from event", event);
            return target;
        }
        if (stillShown && !stillShown()) {
            logMissing("did not find plan task from event", event);
            return target;
        }
        target.kind = EventEditorTarget::Kind::plan;
        target.planId = plan->id;
        // For this type the event's id is the task's own; the plan's id comes from the parent
        // lookup.
        target.taskId = event.id;
        return target;
    }
    default:
        logMissing("unknown type for event", event);
        return target;
    }
}

} // namespace orbit
