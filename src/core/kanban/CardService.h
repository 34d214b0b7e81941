#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "core/db/records/KbComment.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace orbit {

struct UndoAction;

// What the card editor does to a card and the records under it, kept out of the widgets so the
// calendar, the command line and later screens change cards the same way.
//
// Every operation reads what it changes afresh by id inside one transaction, so a screen holding an
// older copy cannot write stale fields back; it writes a record only when a field really changed, and
// it returns the card (or record) as stored afterwards, or nothing when the record no longer exists.
// The checklist counts on the card and its checklists are recounted from the rows, so repeated clicks
// or counts drifted by other devices cannot push them out of [0, total]. Alarms go with the reminders:
// a reminder set arms one, one removed or made pointless by a done state is cancelled.
class CardService {
public:
    static std::optional<KbCard> card(qint64 cardId);
    // The card as stored, again after every change to it (nothing once it is deleted).
    static LiveQueryPtr<std::optional<KbCard>> watchCard(qint64 cardId);

    // A card of the collection with an empty name and the proposed reminder (the next half-hour mark at
    // least half an hour ahead), its alarm armed so the proposal shown is a reminder that fires.
    static KbCard createCollectionCard();

    // Title and description, both trimmed; an empty title is refused (nothing written, nothing returned).
    static std::optional<KbCard> saveTexts(qint64 cardId, const QString& name, const QString& description);
    static std::optional<KbCard> setFrameColor(qint64 cardId, qint64 argb);
    // Replaces the card's reminder: the old alarm is cancelled and one is armed for `time`.
    static std::optional<KbCard> setReminder(qint64 cardId, const QDateTime& time);
    static std::optional<KbCard> clearReminder(qint64 cardId);
    // The start is the day's local midnight, the end its last millisecond.
    static std::optional<KbCard> setStartDate(qint64 cardId, const QDate& day);
    static std::optional<KbCard> setEndDate(qint64 cardId, const QDate& day);
    // Marks the card and all its items done or open (KanbanModel::checkCard on a fresh copy).
    static std::optional<KbCard> setDone(qint64 cardId, bool done);
    // Deletes the card with everything under it, each with its deletion record, and cancels their
    // alarms. Also what abandoning a new card does. The delete operations below fill `undo`, when given,
    // with what takes them back (left empty when nothing was deleted).
    static void deleteCard(qint64 cardId, UndoAction* undo = nullptr);

    // A checklist named `name` (trimmed; empty: the default name) with one empty open item; the card
    // becomes open. Returns the checklist.
    static std::optional<KbChecklist> addChecklist(qint64 cardId, const QString& name = QString());
    static void deleteChecklist(qint64 checklistId, UndoAction* undo = nullptr);
    // Stores the panel state alone, without a new stamp: the state is local and not worth a push.
    static bool setChecklistExpanded(qint64 checklistId, bool expanded);
    // Trimmed; an empty name is not stored. True when something was written.
    static bool renameChecklist(qint64 checklistId, const QString& name);

    static std::optional<KbChecklistItem> addItem(qint64 checklistId);
    // Acts only on a real change of state; checking drops the item's pending reminder. True when written.
    static bool checkItem(qint64 itemId, bool done);
    static bool renameItem(qint64 itemId, const QString& name);
    static bool setItemReminder(qint64 itemId, const QDateTime& time);
    static bool clearItemReminder(qint64 itemId);
    // Deleting the last item deletes its checklist too.
    static void deleteItem(qint64 itemId, UndoAction* undo = nullptr);

    static std::optional<KbComment> addComment(qint64 cardId);
    static bool setCommentText(qint64 commentId, const QString& content);
    static bool setCommentColor(qint64 commentId, qint64 argb);
    static void deleteComment(qint64 commentId, UndoAction* undo = nullptr);

    // The card's own and its items' spent time in whole minutes, rounded up (61 seconds are 2).
    static qint64 spentMinutes(const KbCard& card);

    // The five colours a comment can take, in menu order.
    static const std::array<qint64, 5>& commentColors();
};

} // namespace orbit
