#pragma once

#include "core/base/SharedModel.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbList.h"
#include "core/kanban/KanbanDraft.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace orbit {

struct UndoAction;

// Kanban operations that must see and change a whole tree at once live here rather than in the
// data-access objects: each runs in one transaction, so the board's live queries never show a
// half-copied, half-deleted or half-moved tree, and a failing statement throws and leaves the database
// as it was. They are static because they need no view state; an instance carries only the section the
// Kanban tab shows, held by the tab page through a SharedModel handle.
class KanbanModel : public QObject, public SharedModel<KanbanModel> {
    Q_OBJECT
public:
    // Sections of the Kanban tab, the values KbKanbanDao::watchPerType takes.
    static constexpr int kActive = 1;
    static constexpr int kArchived = 2;
    static constexpr int kTemplates = 3;

    int listType() const { return listType_; }
    // Stores the section and notifies the observers.
    void setListType(int type);

    // Strictly increasing time-based ids: now in ms, or one more than the last id when that is not
    // below now. Thread-safe; not persisted.
    static qint64 genNewId();
    // The fallback template (id 1), never stored.
    static KbKanban blankTemplate();
    // Copies the kanban or template `sourceId` with its labels, lists, cards, card labels, checklists
    // and items into a new template (asTemplate) or a new ordinary kanban named "* " + the source's
    // name. Dates, reminders, done states, counts of done things and comments are not carried over.
    // A source that does not exist is replaced by blankTemplate(). Returns the new kanban as stored.
    static KbKanban createKanbanTreeBasedOn(qint64 sourceId, bool asTemplate);
    // Deletes the record and everything under it, each with its deletion record, and cancels the
    // alarms of the cards and items deleted. Given `undo`, it receives what takes the deletion back.
    static void deleteKanbanTree(const KbKanban& kanban, UndoAction* undo = nullptr);
    static void deleteKbListTree(const KbList& list, UndoAction* undo = nullptr);
    static void deleteCardTree(const KbCard& card, UndoAction* undo = nullptr);
    // Moves a card with its comments, checklists and items to a list, of this or another kanban.
    // Returns false, changing nothing, when the card or the list does not exist or the card is already
    // on that list. Given `undo`, it receives what moves the card back.
    static bool moveCardTreeToList(qint64 cardId, qint64 listId, UndoAction* undo = nullptr);
    // A new ordinary kanban copied from a template (or kanban), carrying the draft's fields; the
    // frame colour defaults to black at 45 %. Throws when the copy fails, leaving nothing behind.
    static KbKanban createKanbanFromTemplate(qint64 templateId, const KanbanDraft& draft);
    // Applies the draft to the stored kanban. False, writing nothing, when it is gone or nothing changes.
    static bool updateKanban(qint64 kanbanId, const KanbanDraft& draft);
    // Sets the status; Completed (2) archives the kanban and every other status brings it back, so an
    // archived kanban can be set back to Working. False, writing nothing, when the kanban is gone or
    // already in that state.
    static bool setKanbanStatus(qint64 kanbanId, qint64 status);

    // A new list at the end of the kanban's board.
    static KbList createList(qint64 kanbanId, const QString& name, qint64 headColor);
    // Renames the stored list and, given a colour, recolours it. False, writing nothing, when the list
    // is gone or nothing changes.
    static bool updateList(qint64 listId, const QString& name, std::optional<qint64> headColor);
    // An empty card at the end of the list, as "Add card" makes it for the editor to fill.
    static KbCard createCard(const KbList& list);
    // "Mark complete" / "Cancel done" of a card without checklists: flips its done state and drops its
    // reminder (cancelling the alarm of a pending one). False, writing nothing, when the card is gone or
    // has checklists (their items decide when it is done).
    static bool toggleCardDone(qint64 cardId);

    // Marks the card and all its checklist items done or open and stores them; marking done drops the
    // pending reminders (alarm cancelled). `card` receives every change.
    static void checkCard(KbCard& card, bool done);
    // The name of a new checklist, in the interface language.
    static QString defaultChecklistName();

    // Test seam: replaces the alarm cancellation (AlarmManager) for the tree operations; an empty
    // function restores it.
    static void setAlarmCancellerForTest(std::function<void(qint64 alarmId)> canceller);

Q_SIGNALS:
    void listTypeChanged(int type);

private:
    friend class SharedModel<KanbanModel>;
    KanbanModel() = default;
    static void cancelAlarm(qint64 entryId, int entryType, qint64 alarmId);

    int listType_ = kActive;
};

} // namespace orbit
