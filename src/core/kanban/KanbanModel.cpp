/*
 * Works on whole board trees: it copies, deletes, moves and completes boards, lists and cards
 * together with the records stored under them, and creates or edits single boards and lists. Tree
 * changes run inside a Transaction, with helpers that descend from list to card to checklist to
 * item. Deletions and checkCard gather the affected reminders in a vector on the way down and
 * cancel them through cancelAlarm after their commit. Tree operations that can be undone open an
 * UndoCapture before the transaction and finish it last. The id generator's last value and the
 * replaceable alarm canceller are shared by the whole process.
 */
#include "core/kanban/KanbanModel.h"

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
#include "core/db/records/Deletion.h"
#include "core/kanban/BoardOrdering.h"
#include "core/reminder/AlarmManager.h"
#include "core/search/SearchNoteBatch.h"
#include "core/undo/UndoCapture.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace orbit {

namespace {

// An ARGB value with alpha 0x73, that is 115 of 255 or about 45 percent. It is the frame colour of
// a new board whose draft names none.
constexpr qint64 kBlackAt45 = 0x73000000;

// Guards s_lastId, so that two threads creating records at once cannot draw the same id.
std::mutex s_idMutex;
qint64 s_lastId = 0;

// An empty function means that alarms go to the real AlarmManager; cancelAlarm tests for this on
// each call.
std::function<void(qint64)>& alarmCanceller() {
    static std::function<void(qint64)> canceller;
    return canceller;
}

// The unordered child queries are sorted into display order before copying, so the copies' ids (which
// break CustomOrder ties) keep the source's order.
template <class R> std::vector<R> inDisplayOrder(std::vector<R> rows) {
    // The id decides between equal orders, which makes the result independent of the order the
    // query returned. Rows with (order, id) of (5, 20), (5, 10) and (3, 30) come out as ids 30,
    // 10, 20.
    std::sort(rows.begin(), rows.end(), [](const R& a, const R& b) {
        return a.customOrder != b.customOrder ? a.customOrder < b.customOrder : a.id < b.id;
    });
    return rows;
}

// The owner is either a board or a card, since labels of both are found by owner id. Sorting by
// the old id before drawing new, rising ones keeps the copies in the same relative order.
void copyLabels(qint64 fromOwnerId, qint64 toOwnerId) {
    KbLabelDao& dao = AppDatabase::instance().kbLabelDao();
    std::vector<KbLabel> labels = dao.getAllForOwner(fromOwnerId);
    std::sort(labels.begin(), labels.end(), [](const KbLabel& a, const KbLabel& b) { return a.id < b.id; });
    for (const KbLabel& label : labels) {
        KbLabel copy = label;
        copy.id = KanbanModel::genNewId();
        copy.ownerId = toOwnerId;
        // The source's modification stamp is not carried over to the copy; the copied lists and
        // the copied board are treated the same way.
        copy.lastModified = 0;
        dao.insertOne(copy);
    }
}

// Places the copies under `card`, taking the board and list ids from it and not from the source,
// so the new card must already have its final ids.
void copyChecklists(const KbCard& sourceCard, const KbCard& card) {
    AppDatabase& db = AppDatabase::instance();
    for (const KbChecklist& source : inDisplayOrder(db.kbChecklistDao().getAllForCard(sourceCard.id))) {
        // The done count starts at zero while the item count is taken over, because the items are
        // copied below as a fresh set.
        KbChecklist checklist = KbChecklist::make({.id = KanbanModel::genNewId(),
                                                   .kanbanId = card.kanbanId,
                                                   .listId = card.listId,
                                                   .cardId = card.id,
                                                   .name = source.name,
                                                   .checklistItemCount = source.checklistItemCount,
                                                   .checklistItemDoneCount = 0,
                                                   .priority = source.priority,
                                                   .lastModified = 0,
                                                   .customOrder = source.customOrder});
        checklist.isExpanded = false;
        db.kbChecklistDao().insertOne(checklist);

        // Items are looked up by the source checklist's id but attached to the new one; mixing the
        // two up would tie the copies to the original.
        for (const KbChecklistItem& sourceItem : db.kbChecklistItemDao().getAllForChecklist(source.id)) {
            KbChecklistItem item = KbChecklistItem::make({.id = KanbanModel::genNewId(),
                                                          .kanbanId = card.kanbanId,
                                                          .listId = card.listId,
                                                          .cardId = card.id,
                                                          .checklistId = checklist.id,
                                                          .name = sourceItem.name,
                                                          .status = 1,
                                                          .priority = sourceItem.priority,
                                                          .customOrder = sourceItem.customOrder,
                                                          .doneDate = sourceItem.doneDate});
            db.kbChecklistItemDao().insertOne(item);
        }
    }
}

void copyCards(const KbList& sourceList, const KbList& list) {
    AppDatabase& db = AppDatabase::instance();
    for (const KbCard& source : inDisplayOrder(db.kbCardDao().getAllForList(sourceList.id))) {
        // Built field by field, so only what is named here is taken from the source. Its reminder
        // and alarm id, spent time, comment count and count of done checklists are left behind; a
        // copied alarm id would point at the source's alarm.
        KbCard card = KbCard::make({.id = KanbanModel::genNewId(),
                                    .kanbanId = list.kanbanId,
                                    .listId = list.id,
                                    .name = source.name,
                                    .description = source.description,
                                    .frameColor = source.frameColor,
                                    .boardColor = source.boardColor,
                                    .headIconRscName = source.headIconRscName,
                                    .listCount = source.listCount,
                                    .customOrder = source.customOrder,
                                    .doneDate = source.doneDate});
        db.kbCardDao().insertOne(card);
        copyLabels(source.id, card.id);
        copyChecklists(source, card);
    }
}

// A record whose reminder goes with it. Its entries are found by the record, not by the alarm id it
// carries: a synchronised record carries the number another device handed out.
struct ReminderOf {
    // The entry id and type identify the pending alarm. The alarm id serves only to tell whether
    // there is one and to inform a test canceller.
    qint64 entryId = 0;
    int entryType = 0;
    qint64 alarmId = 0;
};

// The deletions collect the alarms of what they delete; the alarms are cancelled once the deletion
// has committed, so a failed deletion leaves the surviving records' reminders armed.
// `items` are the checklist items whose CardId is the card's.
void deleteCardRecords(const KbCard& card, const std::vector<KbChecklistItem>& items, std::vector<ReminderOf>& alarms) {
    // Deletes the children by looking them up under the card's id, which still works after the
    // card's own row is gone. The items come from the caller so that a list can fetch those of
    // many cards at once. Nothing is cancelled here; the caller must do it with `alarms` after its
    // commit.
    AppDatabase& db = AppDatabase::instance();
    db.kbCardDao().deleteOne(card);
    alarms.push_back({card.id, TodoEntry::kCard, card.alarmId});
    for (const KbLabel& label : db.kbLabelDao().getAllForOwner(card.id))
        db.kbLabelDao().deleteOne(label);
    for (const KbComment& comment : db.kbCommentDao().getAllForCard(card.id))
        db.kbCommentDao().deleteOne(comment);
    for (const KbChecklist& checklist : db.kbChecklistDao().getAllForCard(card.id))
        db.kbChecklistDao().deleteOne(checklist);
    for (const KbChecklistItem& item : items) {
        db.kbChecklistItemDao().deleteOne(item);
        alarms.push_back({item.id, TodoEntry::kChecklistItem, item.alarmId});
    }
}

void deleteListRecords(const KbList& list, std::vector<ReminderOf>& alarms) {
    AppDatabase& db = AppDatabase::instance();
    db.kbListDao().deleteOne(list);
    // The cards are found by the list's id, so deleting the list's row first does not hide them.
    const std::vector<KbCard> cards = db.kbCardDao().getAllForList(list.id);
    // Without cards there is nothing left to delete, and the item query is not run with an empty
    // set of ids.
    if (cards.empty())
        return;
    // One look-up of the items of all the list's cards instead of one per card.
    std::vector<qint64> cardIds;
    for (const KbCard& card : cards)
        cardIds.push_back(card.id);
    std::unordered_map<qint64, std::vector<KbChecklistItem>> itemsByCard;
    for (KbChecklistItem& item : db.kbChecklistItemDao().getAllForCards(cardIds))
        itemsByCard[item.cardId].push_back(std::move(item));
    // Indexing the map gives a card without items an empty vector, so such cards need no case of
    // their own.
    for (const KbCard& card : cards)
        deleteCardRecords(card, itemsByCard[card.id], alarms);
}

} // namespace

// The signal goes out on each call, also when the type stays the same, so a connected slot must
// cope with repeats.
void KanbanModel::setListType(int type) {
    listType_ = type;
    Q_EMIT listTypeChanged(type);
}

qint64 KanbanModel::genNewId() {
    const qint64 now = Clock::now();
    std::lock_guard lock(s_idMutex);
    // Takes the clock's value when it is ahead of the last id and counts up by one otherwise. Two
    // calls at clock value 1000 give 1000 and 1001, and a clock set back to 900 then gives 1002.
    // Ids thus keep rising while the process runs, which the copies rely on to keep their order.
    s_lastId = s_lastId < now ? now : s_lastId + 1;
    return s_lastId;
}

// Stands in when the requested source board does not exist, so that creating a board still works.
// Its id is replaced in the copy and is not used to look up children.
KbKanban KanbanModel::blankTemplate() {
    return KbKanban::make({.id = 1, .name = QStringLiteral(" -- "), .templateType = 1});
}

// Copies a board with its labels, lists, cards, checklists and items under new ids. The board row
// is copied whole and then corrected, so a field added to KbKanban is carried over unless it is
// reset here.
KbKanban KanbanModel::createKanbanTreeBasedOn(qint64 sourceId, bool asTemplate) {
    AppDatabase& db = AppDatabase::instance();
    Transaction transaction;
    SearchNoteBatch searchNotes(transaction.connection());

    const KbKanban source = db.kbKanbanDao().getOne(sourceId).value_or(blankTemplate());
    KbKanban kanban = source;
    kanban.id = genNewId();
    // A copy saved as a template keeps the name, while a new board gets a prefix: "Plan" becomes
    // "* Plan". createKanbanFromTemplate overwrites it with the draft's name.
    kanban.name = asTemplate ? source.name : QStringLiteral("* ") + source.name;
    kanban.templateType = asTemplate ? 2 : 0;
    // A finished board that is copied, as a template or from one, starts afresh, not in the archive.
    kanban.archived = 0;
    // The status is reset along with the archived flag because setKanbanStatus ties the two
    // together; dates, reminder and recurrence belong to the source's schedule and are cleared as
    // well.
    kanban.status = 1;
    kanban.startDate = 0;
    kanban.endDate = 0;
    kanban.remindTime = 0;
    kanban.eventId = 0;
    kanban.reminderId = 0;
    kanban.rrule.clear();
    kanban.lastModified = 0;
    db.kbKanbanDao().insertOne(kanban);

    copyLabels(sourceId, kanban.id);
    // Like the labels, the lists are looked up by the requested id, not by the source record's,
    // which differs when the blank template was used.
    for (const KbList& sourceList : inDisplayOrder(db.kbListDao().getAllForKanban(sourceId))) {
        KbList list = sourceList;
        list.id = genNewId();
        list.kanbanId = kanban.id;
        list.status = 0;
        list.lastModified = 0;
        db.kbListDao().insertOne(list);
        // Needs both lists: the source to find the cards, and the new one for the ids the copies
        // get.
        copyCards(sourceList, list);
    }
    // Comments stay with the source: a copy starts a fresh discussion.

    searchNotes.finish();
    transaction.commit();
    return kanban;
}

// Deletes the board and, list by list, the cards and their children. The order at the end matters:
// the batch is finished, the transaction committed, the collected alarms cancelled, and the undo
// capture finished last.
void KanbanModel::deleteKanbanTree(const KbKanban& kanban, UndoAction* undo) {
    AppDatabase& db = AppDatabase::instance();
    UndoCapture capture(undo, UndoAction::Kind::kanbanDeleted);
    std::vector<ReminderOf> alarms;
    Transaction transaction;
    SearchNoteBatch searchNotes(transaction.connection());
    db.kbKanbanDao().deleteOne(kanban);
    for (const KbLabel& label : db.kbLabelDao().getAllForOwner(kanban.id))
        db.kbLabelDao().deleteOne(label);
    for (const KbList& list : db.kbListDao().getAllForKanban(kanban.id))
        deleteListRecords(list, alarms);
    searchNotes.finish();
    transaction.commit();
    for (const ReminderOf& alarm : alarms)
        cancelAlarm(alarm.entryId, alarm.entryType, alarm.alarmId);
    capture.finish();
}

void KanbanModel::deleteKbListTree(const KbList& list, UndoAction* undo) {
    UndoCapture capture(undo, UndoAction::Kind::listDeleted);
    std::vector<ReminderOf> alarms;
    Transaction transaction;
    SearchNoteBatch searchNotes(transaction.connection());
    // Shares its helper with the board's deletion, so a change to what goes with a list takes
    // effect in both.
    deleteListRecords(list, alarms);
    searchNotes.finish();
    transaction.commit();
    for (const ReminderOf& alarm : alarms)
        cancelAlarm(alarm.entryId, alarm.entryType, alarm.alarmId);
    capture.finish();
}

void KanbanModel::deleteCardTree(const KbCard& card, UndoAction* undo) {
    UndoCapture capture(undo, UndoAction::Kind::cardDeleted);
    std::vector<ReminderOf> alarms;
    Transaction transaction;
    // Only one card is involved, so its items are fetched directly by card id instead of through
    // the per-card map used for lists.
    deleteCardRecords(card, AppDatabase::instance().kbChecklistItemDao().getAllForCard(card.id), alarms);
    transaction.commit();
    for (const ReminderOf& alarm : alarms)
        cancelAlarm(alarm.entryId, alarm.entryType, alarm.alarmId);
    capture.finish();
}

// Returns false without writing when the card is missing, is already in the target list, or the
// target does not exist. In these cases the capture is not finished, so there is nothing to undo.
bool KanbanModel::moveCardTreeToList(qint64 cardId, qint64 listId, UndoAction* undo) {
    AppDatabase& db = AppDatabase::instance();
    UndoCapture capture(undo, UndoAction::Kind::cardMoved);
    Transaction transaction;
    std::optional<KbCard> card = db.kbCardDao().getOne(cardId);
    if (!card || card->listId == listId)
        return false;
    const std::optional<KbList> list = db.kbListDao().getOne(listId);
    if (!list)
        return false;

    // Comments, checklists and items each store the board and list id of their card. They are
    // rewritten along with it, because a move to a list on another board would otherwise leave
    // them pointing at the old one.
    card->kanbanId = list->kanbanId;
    card->listId = list->id;
    db.kbCardDao().replaceOne(*card);
    for (KbComment& comment : db.kbCommentDao().getAllForCard(cardId)) {
        comment.kanbanId = list->kanbanId;
        comment.listId = list->id;
        db.kbCommentDao().replaceOne(comment);
    }
    for (KbChecklist& checklist : db.kbChecklistDao().getAllForCard(cardId)) {
        checklist.kanbanId = list->kanbanId;
        checklist.listId = list->id;
        db.kbChecklistDao().replaceOne(checklist, true);
    }
    for (KbChecklistItem& item : db.kbChecklistItemDao().getAllForCard(cardId)) {
        item.kanbanId = list->kanbanId;
        item.listId = list->id;
        db.kbChecklistItemDao().replaceOne(item);
    }
    transaction.commit();
    capture.finish();
    return true;
}

// Writes the whole card, so the caller must pass a freshly read record; stale fields would be
// stored too. `card` is updated in place and holds the stored values afterwards.
void KanbanModel::checkCard(KbCard& card, bool done) {
    AppDatabase& db = AppDatabase::instance();
    std::vector<ReminderOf> alarms;
    Transaction transaction;

    std::vector<KbChecklist> checklists = db.kbChecklistDao().getAllForCard(card.id);
    for (KbChecklist& checklist : checklists) {
        std::vector<KbChecklistItem> items = db.kbChecklistItemDao().getAllForChecklist(checklist.id);
        for (KbChecklistItem& item : items) {
            // The alarm is noted before resetReminder, while the item still carries its id.
            // Reopening an item leaves its reminder as it is.
            if (done && item.hasReminder()) {
                alarms.push_back({item.id, TodoEntry::kChecklistItem, item.alarmId});
                item.resetReminder();
            }
            item.setDone(done);
            db.kbChecklistItemDao().replaceOne(item);
        }
        // Follows directly from the loop, as each item now has the same state: with 4 items the
        // counts are 4 of 4 when done and 0 of 4 when open. No recount from the rows is needed.
        checklist.checklistItemCount = qint64(items.size());
        checklist.checklistItemDoneCount = done ? qint64(items.size()) : 0;
        db.kbChecklistDao().replaceOne(checklist, true);
    }

    const bool hadReminder = card.hasReminder();
    // The counts are brought up to date before setDone, which dates a card done when all its
    // checklists are complete: with the old counts an unchecked card whose checklists had all been
    // complete would stay open yet carry a done date.
    const qint64 n = qint64(checklists.size());
    card.listCount = n;
    card.listDoneCount = done ? n : 0;
    card.setDone(done);
    if (done && hadReminder) {
        alarms.push_back({card.id, TodoEntry::kCard, card.alarmId});
        card.resetReminder();
    }
    db.kbCardDao().replaceOne(card);

    transaction.commit();
    for (const ReminderOf& alarm : alarms)
        cancelAlarm(alarm.entryId, alarm.entryType, alarm.alarmId);
}

KbKanban KanbanModel::createKanbanFromTemplate(qint64 templateId, const KanbanDraft& draft) {
    // Spans both the copying and the later correction, so that the board with its provisional "* "
    // name is not committed as a step of its own.
    Transaction transaction;
    KbKanban kanban = createKanbanTreeBasedOn(templateId, false);
    kanban.name = draft.name;
    kanban.description = draft.description;
    // Without a colour in the draft a new board gets the default, not the template's colour.
    // updateKanban differs here and keeps the stored one.
    kanban.frameColor = draft.frameColor.value_or(kBlackAt45);
    kanban.startDate = draft.startDate;
    kanban.endDate = draft.endDate;
    AppDatabase::instance().kbKanbanDao().replaceOne(kanban);
    transaction.commit();
    return kanban;
}

bool KanbanModel::updateKanban(qint64 kanbanId, const KanbanDraft& draft) {
    KbKanbanDao& dao = AppDatabase::instance().kbKanbanDao();
    std::optional<KbKanban> kanban = dao.getOne(kanbanId);
    if (!kanban)
        return false;
    // Edits a copy so that the two can be compared; a draft that changes nothing returns false and
    // causes no write.
    KbKanban changed = *kanban;
    changed.name = draft.name;
    changed.description = draft.description;
    changed.frameColor = draft.frameColor.value_or(kanban->frameColor);
    changed.startDate = draft.startDate;
    changed.endDate = draft.endDate;
    if (changed == *kanban)
        return false;
    return dao.replaceOne(changed);
}

bool KanbanModel::setKanbanStatus(qint64 kanbanId, qint64 status) {
    KbKanbanDao& dao = AppDatabase::instance().kbKanbanDao();
    std::optional<KbKanban> kanban = dao.getOne(kanbanId);
    // Status 2 is the archived state, and the flag is derived from it. A board with status 2 but
    // archived 0 fails the comparison below and is therefore written again with both in step.
    const qint64 archived = status == 2 ? 1 : 0;
    if (!kanban || (kanban->status == status && kanban->archived == archived))
        return false;
    kanban->status = status;
    kanban->archived = archived;
    return dao.replaceOne(*kanban);
}

KbList KanbanModel::createList(qint64 kanbanId, const QString& name, qint64 headColor) {
    // The board id is taken as given; whether such a board exists is not checked here.
    KbList list = KbList::make({.id = genNewId(), .kanbanId = kanbanId, .name = name, .headColor = headColor});
    AppDatabase::instance().kbListDao().insertOne(list);
    return list;
}

bool KanbanModel::updateList(qint64 listId, const QString& name, std::optional<qint64> headColor) {
    KbListDao& dao = AppDatabase::instance().kbListDao();
    std::optional<KbList> list = dao.getOne(listId);
    if (!list)
        return false;
    KbList changed = *list;
    changed.name = name;
    // No colour means that the stored one stays, so a plain rename can leave it out.
    changed.headColor = headColor.value_or(list->headColor);
    if (changed == *list)
        return false;
    return dao.replaceOne(changed);
}

// The order is worked out and the card inserted within one transaction, so the position is based
// on the list as it stands at the insert.
KbCard KanbanModel::createCard(const KbList& list) {
    Transaction transaction;
    KbCard card = KbCard::make({.id = genNewId(),
                                .kanbanId = list.kanbanId,
                                .listId = list.id,
                                .name = QString(),
                                .customOrder = BoardOrdering::orderForNewCard(list.id)});
    AppDatabase::instance().kbCardDao().insertOne(card);
    transaction.commit();
    return card;
}

bool KanbanModel::toggleCardDone(qint64 cardId) {
    KbCardDao& dao = AppDatabase::instance().kbCardDao();
    std::optional<KbCard> card = dao.getOne(cardId);
    // A card with checklists takes its done state from them, so it is refused here; checkCard is
    // the way to complete one together with its items.
    if (!card || card->listCount > 0)
        return false;
    const bool hadReminder = card->hasReminder();
    // Kept aside because the alarm is cancelled only after the record has been reset and stored.
    const qint64 alarmId = card->alarmId;
    // Status 1 is a card's done state, so any other value turns to done and 1 turns to open.
    card->setDone(card->status != 1);
    card->resetReminder();
    dao.replaceOne(*card);
    if (card->status == 1 && hadReminder)
        cancelAlarm(card->id, TodoEntry::kCard, alarmId);
    return true;
}

// Translated at the moment of the call. CardService::addChecklist stores the result as the name,
// so a later change of language does not alter existing checklists.
QString KanbanModel::defaultChecklistName() {
    return tr("To-do list");
}

// Replaces the canceller for the whole process; passing an empty function brings AlarmManager
// back.
void KanbanModel::setAlarmCancellerForTest(std::function<void(qint64)> canceller) {
    alarmCanceller() = std::move(canceller);
}

void KanbanModel::cancelAlarm(qint64 entryId, int entryType, qint64 alarmId) {
    // Alarm id 0 means "no alarm": a large tree has thousands of such records and nothing to cancel.
    if (alarmId == 0)
        return;
    // A test canceller receives only the alarm id and takes the place of AlarmManager, so no real
    // alarm is touched while one is set.
    if (alarmCanceller())
        alarmCanceller()(alarmId);
    else
        AlarmManager::instance().cancelAlarm(entryId, entryType);
}

} // namespace orbit
