/*
 * Applies single edits to cards, checklists, checklist items and comments, mostly as a read by id,
 * a change in memory and a write inside one Transaction. Simple card fields go through changeCard,
 * while marking or deleting a whole card is handed to KanbanModel. Item changes travel upwards:
 * the item row is written first, then the checklist is recounted from its rows, then the card from
 * its checklists, so each step reads what the one before it stored. Deletions of parts of a card
 * open an UndoCapture before the transaction and finish it after the commit. The functions keep no
 * state of their own; it lives in the database and in AlarmManager.
 */
#include "core/kanban/CardService.h"

#include "core/base/Clock.h"
#include "core/base/Utils.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/records/TodoEntry.h"
#include "core/kanban/KanbanModel.h"
#include "core/reminder/AlarmManager.h"
#include "core/undo/UndoCapture.h"

#include <algorithm>

namespace orbit {

namespace {

AppDatabase& db() {
    return AppDatabase::instance();
}

// The pending entries go by the record, not by the alarm id it carries: a synchronised record carries
// the number another device handed out.
void cancelCardAlarm(const KbCard& card) {
    AlarmManager::instance().cancelAlarm(card.id, TodoEntry::kCard);
}

// Items are told apart from cards by the entry type, so the id must be passed together with
// kChecklistItem; the card's type would address a different entry.
void cancelItemAlarm(const KbChecklistItem& item) {
    AlarmManager::instance().cancelAlarm(item.id, TodoEntry::kChecklistItem);
}

// Compares the whole record with a copy taken before the change, so the caller must take `before`
// ahead of its first edit. The result tells that a write was issued, not what the DAO made of it.
template <class R, class Dao> bool storeIfChanged(Dao& dao, R& record, const R& before) {
    if (record == before)
        return false;
    dao.replaceOne(record);
    return true;
}

// The checklist's counts from its rows.
void recountChecklist(KbChecklist& checklist) {
    // Reads the rows from the database, so an item just added, changed or removed must already be
    // written. Only the record in memory is updated here; storing it is left to the caller.
    const std::vector<KbChecklistItem> items = db().kbChecklistItemDao().getAllForChecklist(checklist.id);
    checklist.checklistItemCount = qint64(items.size());
    checklist.checklistItemDoneCount =
        qint64(std::count_if(items.begin(), items.end(), [](const KbChecklistItem& item) { return item.isDone(); }));
}

// The card's checklist counts from its checklists, and its done state from them when the counts moved.
// A card that turns done this way loses its pending reminder and alarm, as one marked done by hand does.
void followChecklists(KbCard& card) {
    const std::vector<KbChecklist> checklists = db().kbChecklistDao().getAllForCard(card.id);
    const qint64 count = qint64(checklists.size());
    const qint64 done = qint64(
        std::count_if(checklists.begin(), checklists.end(), [](const KbChecklist& list) { return list.isDone(); }));
    // With unchanged counts the status is left alone, so a card without checklists that was marked
    // done by hand is not reopened by an unrelated edit. Going from 1 of 2 to 2 of 2 does pass
    // this test and reaches updateStatus.
    if (card.listCount == count && card.listDoneCount == done)
        return;
    card.listCount = count;
    card.listDoneCount = done;
    // Noted before updateStatus because the comparison afterwards is what reveals that the
    // reminder was dropped by the change of status.
    const bool hadReminder = card.hasReminder();
    card.updateStatus();
    if (hadReminder && !card.hasReminder())
        cancelCardAlarm(card);
}

// Runs `change` on the card read afresh inside a transaction and stores it when it changed.
template <class Change> std::optional<KbCard> changeCard(qint64 cardId, Change change) {
    Transaction transaction;
    std::optional<KbCard> card = db().kbCardDao().getOne(cardId);
    if (!card)
        return std::nullopt;
    const KbCard before = *card;
    change(*card);
    storeIfChanged(db().kbCardDao(), *card, before);
    transaction.commit();
    return card;
}

// After a change to a checklist's items: its counts, then the card's.
void followItems(KbChecklist& checklist) {
    const KbChecklist before = checklist;
    // The checklist has to be stored before the card is looked at, since followChecklists reads
    // the checklists back from the database and would otherwise count the old done state.
    recountChecklist(checklist);
    storeIfChanged(db().kbChecklistDao(), checklist, before);
    // A checklist whose card no longer exists still gets its own counts; only the card's part is
    // skipped.
    if (std::optional<KbCard> card = db().kbCardDao().getOne(checklist.cardId)) {
        const KbCard cardBefore = *card;
        followChecklists(*card);
        storeIfChanged(db().kbCardDao(), *card, cardBefore);
    }
}

} // namespace

std::optional<KbCard> CardService::card(qint64 cardId) {
    return db().kbCardDao().getOne(cardId);
}

LiveQueryPtr<std::optional<KbCard>> CardService::watchCard(qint64 cardId) {
    // The query depends on the KbCards table alone, so changes that touch only a checklist, item
    // or comment row do not count as a change of the card. The id is captured by value because the
    // query outlives this call.
    return makeLiveQuery<std::optional<KbCard>>({QStringLiteral("KbCards")},
                                                [cardId] { return db().kbCardDao().getOne(cardId); });
}

KbCard CardService::createCollectionCard() {
    Transaction transaction;
    const QDateTime proposed = Utils::atFuture(Clock::nowLocal());
    // Board and list id 0 mark a card that belongs to no board. The id is generated first because
    // the alarm is registered under it.
    KbCard card = KbCard::make({.id = KanbanModel::genNewId(),
                                .kanbanId = 0,
                                .listId = 0,
                                .name = QString(),
                                .remindTime = proposed.toMSecsSinceEpoch()});
    // Armed before the insert so that the stored row already carries the alarm id and needs no
    // second write.
    card.alarmId = AlarmManager::instance().setAlarm(card.id, TodoEntry::kCard, proposed);
    db().kbCardDao().insertOne(card);
    transaction.commit();
    return card;
}

std::optional<KbCard> CardService::saveTexts(qint64 cardId, const QString& name, const QString& description) {
    const QString title = name.trimmed();
    // Checked before any database access. The caller gets the same empty result for a blank title
    // as for a missing card.
    if (title.isEmpty())
        return std::nullopt;
    return changeCard(cardId, [&](KbCard& card) {
        card.name = title;
        card.description = description.trimmed();
    });
}

std::optional<KbCard> CardService::setFrameColor(qint64 cardId, qint64 argb) {
    return changeCard(cardId, [argb](KbCard& card) { card.frameColor = argb; });
}

std::optional<KbCard> CardService::setReminder(qint64 cardId, const QDateTime& time) {
    return changeCard(cardId, [&time](KbCard& card) {
        const qint64 ms = time.toMSecsSinceEpoch();
        // Setting the same time again is skipped only when an alarm id is present. A card with the
        // right time but alarm id 0 goes on, so that it gets an alarm armed.
        if (card.hasReminder() && card.remindTime == ms && card.alarmId != 0)
            return;
        cancelCardAlarm(card);
        // The reset comes before the new values are assigned; done afterwards it would wipe the
        // reminder just set.
        card.resetReminder();
        card.alarmId = AlarmManager::instance().setAlarm(card.id, TodoEntry::kCard, time);
        card.remindTime = ms;
    });
}

std::optional<KbCard> CardService::clearReminder(qint64 cardId) {
    return changeCard(cardId, [](KbCard& card) {
        // The cancel does not depend on the card's fields, so a pending entry is dropped even when
        // the record shows no reminder and nothing is written.
        cancelCardAlarm(card);
        card.resetReminder();
    });
}

std::optional<KbCard> CardService::setStartDate(qint64 cardId, const QDate& day) {
    return changeCard(cardId,
                      [&day](KbCard& card) { card.startDate = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch(); });
}

std::optional<KbCard> CardService::setEndDate(qint64 cardId, const QDate& day) {
    // Together with setStartDate this makes the range inclusive: the same day as start and end
    // spans 00:00:00.000 to 23:59:59.999 local time, not an empty interval.
    return changeCard(
        cardId, [&day](KbCard& card) { card.endDate = QDateTime(day, QTime(23, 59, 59, 999)).toMSecsSinceEpoch(); });
}

std::optional<KbCard> CardService::setDone(qint64 cardId, bool done) {
    Transaction transaction;
    std::optional<KbCard> card = db().kbCardDao().getOne(cardId);
    if (!card)
        return std::nullopt;
    // checkCard updates this copy in place and stores it along with the checklists and items, so
    // the card can be returned without reading it again.
    KanbanModel::checkCard(*card, done);
    transaction.commit();
    return card;
}

void CardService::deleteCard(qint64 cardId, UndoAction* undo) {
    if (const std::optional<KbCard> card = db().kbCardDao().getOne(cardId))
        KanbanModel::deleteCardTree(*card, undo);
}

std::optional<KbChecklist> CardService::addChecklist(qint64 cardId, const QString& name) {
    Transaction transaction;
    std::optional<KbCard> card = db().kbCardDao().getOne(cardId);
    if (!card)
        return std::nullopt;
    const QString trimmed = name.trimmed();
    // The item count starts at 1 to match the single item inserted below, so no recount of the new
    // checklist is needed.
    KbChecklist checklist =
        KbChecklist::make({.id = KanbanModel::genNewId(),
                           .kanbanId = card->kanbanId,
                           .listId = card->listId,
                           .cardId = card->id,
                           .name = trimmed.isEmpty() ? KanbanModel::defaultChecklistName() : trimmed,
                           .checklistItemCount = 1});
    KbChecklistItem item = KbChecklistItem::make({.id = KanbanModel::genNewId(),
                                                  .kanbanId = card->kanbanId,
                                                  .listId = card->listId,
                                                  .cardId = card->id,
                                                  .checklistId = checklist.id,
                                                  .name = QString()});
    db().kbChecklistItemDao().insertOne(item);
    db().kbChecklistDao().insertOne(checklist);
    const KbCard before = *card;
    // Reopened explicitly, then counted again with the new checklist, which must already be
    // inserted: a card at 2 of 2 checklists ends at 2 of 3. Both changes reach the card in one
    // write.
    card->setDone(false);
    followChecklists(*card);
    storeIfChanged(db().kbCardDao(), *card, before);
    transaction.commit();
    return checklist;
}

void CardService::deleteChecklist(qint64 checklistId, UndoAction* undo) {
    // Constructed before the transaction and finished only after the commit. The early return for
    // a missing checklist skips finish, which leaves the undo action empty.
    UndoCapture capture(undo, UndoAction::Kind::checklistDeleted);
    Transaction transaction;
    const std::optional<KbChecklist> checklist = db().kbChecklistDao().getOne(checklistId);
    if (!checklist)
        return;
    db().kbChecklistDao().deleteOne(*checklist);
    qint64 cost = 0;
    // The rows are deleted in one go and handed back, because their alarms and spent time are
    // still needed after they are gone.
    for (const KbChecklistItem& item : db().kbChecklistItemDao().deleteManyForChecklist(checklistId)) {
        cancelItemAlarm(item);
        cost += item.costSeconds;
    }
    if (std::optional<KbCard> card = db().kbCardDao().getOne(checklist->cardId)) {
        const KbCard before = *card;
        // Counted after the checklist's deletion. Removing the only unfinished one can complete
        // the card: 1 of 2 becomes 1 of 1.
        followChecklists(*card);
        // The card keeps a running sum of its items' time, so the deleted share is subtracted and
        // held at zero: 300 seconds less 420 gives 0, not -120.
        card->childrenCostSeconds = std::max<qint64>(0, card->childrenCostSeconds - cost);
        storeIfChanged(db().kbCardDao(), *card, before);
    }
    transaction.commit();
    capture.finish();
}

bool CardService::setChecklistExpanded(qint64 checklistId, bool expanded) {
    Transaction transaction;
    std::optional<KbChecklist> checklist = db().kbChecklistDao().getOne(checklistId);
    if (!checklist || checklist->isExpanded == expanded)
        return false;
    checklist->isExpanded = expanded;
    db().kbChecklistDao().replaceOne(*checklist, false);
    transaction.commit();
    return true;
}

bool CardService::renameChecklist(qint64 checklistId, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    Transaction transaction;
    std::optional<KbChecklist> checklist = db().kbChecklistDao().getOne(checklistId);
    if (!checklist || checklist->name == trimmed)
        return false;
    checklist->name = trimmed;
    db().kbChecklistDao().replaceOne(*checklist);
    transaction.commit();
    return true;
}

std::optional<KbChecklistItem> CardService::addItem(qint64 checklistId) {
    Transaction transaction;
    std::optional<KbChecklist> checklist = db().kbChecklistDao().getOne(checklistId);
    if (!checklist)
        return std::nullopt;
    KbChecklistItem item = KbChecklistItem::make({.id = KanbanModel::genNewId(),
                                                  .kanbanId = checklist->kanbanId,
                                                  .listId = checklist->listId,
                                                  .cardId = checklist->cardId,
                                                  .checklistId = checklist->id,
                                                  .name = QString()});
    db().kbChecklistItemDao().insertOne(item);
    // The new open item must be inserted first to be counted. A checklist at 3 of 3 becomes 3 of
    // 4, and the card's done count follows.
    followItems(*checklist);
    transaction.commit();
    return item;
}

bool CardService::checkItem(qint64 itemId, bool done) {
    Transaction transaction;
    std::optional<KbChecklistItem> item = db().kbChecklistItemDao().getOne(itemId);
    if (!item || item->isDone() == done)
        return false;
    // Only checking drops the reminder; unchecking an item does not bring an earlier one back.
    if (done && item->hasReminder()) {
        cancelItemAlarm(*item);
        item->resetReminder();
    }
    item->setDone(done);
    // Written before followItems, which counts done items from the rows and not from this copy.
    db().kbChecklistItemDao().replaceOne(*item);
    if (std::optional<KbChecklist> checklist = db().kbChecklistDao().getOne(item->checklistId))
        followItems(*checklist);
    transaction.commit();
    return true;
}

bool CardService::renameItem(qint64 itemId, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    Transaction transaction;
    std::optional<KbChecklistItem> item = db().kbChecklistItemDao().getOne(itemId);
    if (!item || item->name == trimmed)
        return false;
    item->name = trimmed;
    db().kbChecklistItemDao().replaceOne(*item);
    transaction.commit();
    return true;
}

bool CardService::setItemReminder(qint64 itemId, const QDateTime& time) {
    Transaction transaction;
    std::optional<KbChecklistItem> item = db().kbChecklistItemDao().getOne(itemId);
    const qint64 ms = time.toMSecsSinceEpoch();
    // The same time is a no-op only while an alarm id is present, as for cards; with id 0 the
    // alarm is armed again.
    if (!item || (item->hasReminder() && item->remindTime == ms && item->alarmId != 0))
        return false;
    cancelItemAlarm(*item);
    item->resetReminder();
    item->remindTime = ms;
    item->alarmId = AlarmManager::instance().setAlarm(item->id, TodoEntry::kChecklistItem, time);
    db().kbChecklistItemDao().replaceOne(*item);
    transaction.commit();
    return true;
}

bool CardService::clearItemReminder(qint64 itemId) {
    Transaction transaction;
    std::optional<KbChecklistItem> item = db().kbChecklistItemDao().getOne(itemId);
    if (!item)
        return false;
    // Cancelled whether or not the record shows a reminder. The result covers only the record, so
    // false can also mean that just a pending entry was removed.
    cancelItemAlarm(*item);
    const KbChecklistItem before = *item;
    item->resetReminder();
    const bool written = storeIfChanged(db().kbChecklistItemDao(), *item, before);
    transaction.commit();
    return written;
}

void CardService::deleteItem(qint64 itemId, UndoAction* undo) {
    UndoCapture capture(undo, UndoAction::Kind::itemDeleted);
    Transaction transaction;
    const std::optional<KbChecklistItem> item = db().kbChecklistItemDao().getOne(itemId);
    if (!item)
        return;
    cancelItemAlarm(*item);
    db().kbChecklistItemDao().deleteOne(*item);
    std::optional<KbChecklist> checklist = db().kbChecklistDao().getOne(item->checklistId);
    // Asked after the item's deletion, so an empty result means it was the last one. Clearing
    // `checklist` then skips the recount, which would otherwise write to a deleted record.
    if (checklist && db().kbChecklistItemDao().getAllForChecklist(checklist->id).empty()) {
        db().kbChecklistDao().deleteOne(*checklist);
        checklist.reset();
    }
    if (checklist) {
        const KbChecklist before = *checklist;
        recountChecklist(*checklist);
        storeIfChanged(db().kbChecklistDao(), *checklist, before);
    }
    // Looked up through the item's own card id, so this works when the checklist is gone.
    // followItems is not used because the card's spent time has to change as well, and both go
    // into one write.
    if (std::optional<KbCard> card = db().kbCardDao().getOne(item->cardId)) {
        const KbCard before = *card;
        followChecklists(*card);
        card->childrenCostSeconds = std::max<qint64>(0, card->childrenCostSeconds - item->costSeconds);
        storeIfChanged(db().kbCardDao(), *card, before);
    }
    transaction.commit();
    capture.finish();
}

std::optional<KbComment> CardService::addComment(qint64 cardId) {
    Transaction transaction;
    std::optional<KbCard> card = db().kbCardDao().getOne(cardId);
    if (!card)
        return std::nullopt;
    KbComment comment = KbComment::make({.id = KanbanModel::genNewId(),
                                         .kanbanId = card->kanbanId,
                                         .listId = card->listId,
                                         .cardId = card->id,
                                         .content = QString()});
    db().kbCommentDao().insertOne(comment);
    // A running count, unlike the checklist counts: it is adjusted by one here and in
    // deleteComment, not recounted from the rows.
    card->commentCount += 1;
    db().kbCardDao().replaceOne(*card);
    transaction.commit();
    return comment;
}

bool CardService::setCommentText(qint64 commentId, const QString& content) {
    const QString trimmed = content.trimmed();
    // Blank text leaves the stored comment as it is; removing a comment goes through
    // deleteComment.
    if (trimmed.isEmpty())
        return false;
    Transaction transaction;
    std::optional<KbComment> comment = db().kbCommentDao().getOne(commentId);
    if (!comment || comment->content == trimmed)
        return false;
    comment->content = trimmed;
    db().kbCommentDao().replaceOne(*comment);
    transaction.commit();
    return true;
}

bool CardService::setCommentColor(qint64 commentId, qint64 argb) {
    Transaction transaction;
    std::optional<KbComment> comment = db().kbCommentDao().getOne(commentId);
    if (!comment || comment->color == argb)
        return false;
    comment->color = argb;
    db().kbCommentDao().replaceOne(*comment);
    transaction.commit();
    return true;
}

void CardService::deleteComment(qint64 commentId, UndoAction* undo) {
    UndoCapture capture(undo, UndoAction::Kind::commentDeleted);
    Transaction transaction;
    const std::optional<KbComment> comment = db().kbCommentDao().getOne(commentId);
    if (!comment)
        return;
    db().kbCommentDao().deleteOne(*comment);
    if (std::optional<KbCard> card = db().kbCardDao().getOne(comment->cardId)) {
        // Held at zero, so a count already too low, such as 0 with one comment present, does not
        // turn negative.
        card->commentCount = std::max<qint64>(0, card->commentCount - 1);
        db().kbCardDao().replaceOne(*card);
    }
    transaction.commit();
    capture.finish();
}

qint64 CardService::spentMinutes(const KbCard& card) {
    const qint64 seconds = std::max<qint64>(0, card.costSeconds + card.childrenCostSeconds);
    // Adding 59 before the integer division rounds up: 0 gives 0, 1 to 60 give 1, and 61 gives 120
    // / 60 = 2. The sum is held at zero first, so a negative total shows as 0 minutes.
    return (seconds + 59) / 60;
}

const std::array<qint64, 5>& CardService::commentColors() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr std::array<qint64, 5> colors{0xFF2196F3, 0xFF4CAF50, 0xFFFF9800, 0xFF9C27B0, 0xFFF44336};
    return colors;
}

} // namespace orbit
