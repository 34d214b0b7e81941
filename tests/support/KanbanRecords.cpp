/*
 * Each method fills a record with a new id, copies the parent ids from the record it is given, and
 * hands it to stored(), which inserts it. Trees are therefore built from the top down, passing
 * each returned record on to the next call.
 */
#include "support/KanbanRecords.h"

#include "support/StoredRecord.h"

namespace orbit::test {

KbKanban KanbanRecords::addKanban(const QString& name, qint64 templateType) {
    // With the default start the first id is 1764000000001. Two builders with the same start would
    // repeat ids, and inserting an existing id into a table fails.
    return stored(KbKanban::make({.id = newId(), .name = name, .templateType = templateType}));
}

KbList KanbanRecords::addList(qint64 kanbanId, const QString& name) {
    return stored(KbList::make({.id = newId(), .kanbanId = kanbanId, .name = name}));
}

KbCard KanbanRecords::addCard(const KbList& list, const QString& name) {
    // The board id comes from the list, so card and list cannot disagree about their board.
    return stored(KbCard::make({.id = newId(), .kanbanId = list.kanbanId, .listId = list.id, .name = name}));
}

KbLabel KanbanRecords::addLabel(qint64 ownerId, const QString& name) {
    return stored(KbLabel::make({.id = newId(), .ownerId = ownerId, .type = 0, .name = name, .color = 0xFF112233}));
}

KbComment KanbanRecords::addComment(const KbCard& card) {
    return stored(KbComment::make(
        {.id = newId(), .kanbanId = card.kanbanId, .listId = card.listId, .cardId = card.id, .content = "c"}));
}

KbChecklist KanbanRecords::addChecklist(const KbCard& card, const QString& name, qint64 itemCount) {
    // The count is stored as given: 3 without any addItem() call leaves a checklist that claims
    // three items and has none.
    return stored(KbChecklist::make({.id = newId(),
                                     .kanbanId = card.kanbanId,
                                     .listId = card.listId,
                                     .cardId = card.id,
                                     .name = name,
                                     .checklistItemCount = itemCount}));
}

KbChecklistItem KanbanRecords::addItem(const KbChecklist& checklist, const QString& name) {
    // Only the item is written; the checklist's stored count stays as it was.
    return stored(KbChecklistItem::make({.id = newId(),
                                         .kanbanId = checklist.kanbanId,
                                         .listId = checklist.listId,
                                         .cardId = checklist.cardId,
                                         .checklistId = checklist.id,
                                         .name = name}));
}

} // namespace orbit::test
