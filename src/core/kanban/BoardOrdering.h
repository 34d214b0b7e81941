#pragma once

#include <QtGlobal>

#include <vector>

namespace orbit {

// Manual ordering of a board: where a dragged (or keyboard-moved) card or list lands. Positions are
// stored in CustomOrder, which the board's queries sort by (then by Id), so other devices see the new
// order after a sync. A move writes the moved record alone whenever its neighbours leave a gap between
// their orders; only when they do not (new records all share the default order) are the records of
// that list renumbered, and only those whose order really changes are written and stamped.
class BoardOrdering {
public:
    // The distance between neighbours after a renumbering, so later moves find a gap.
    static constexpr qint64 kStep = 1024;
    // Orders stay within what a 32-bit peer can hold.
    static constexpr qint64 kMaxOrder = 2147483647;

    // Puts the card at `index` among the cards of `listId` (counted without the card itself; clamped).
    // A card from another list moves there with its whole tree first, as the move picker moves it.
    // Returns false, changing nothing, when the card or list does not exist or the card is already there.
    static bool moveCard(qint64 cardId, qint64 listId, int index);
    // Puts the list at `index` among the lists of its kanban (counted without the list; clamped).
    static bool moveList(qint64 listId, int index);
    // The order for a card added at the end of a list: the record's default, unless a card moved by
    // hand already sits behind it.
    static qint64 orderForNewCard(qint64 listId);

    // The orders after putting a record at `index` among `orders` (its siblings in display order,
    // without it). Element `index` of the result is the moved record's; the others are the siblings'
    // in their order. Siblings keep their order when a gap allows it.
    static std::vector<qint64> ordersAfterInsert(const std::vector<qint64>& orders, int index);
};

} // namespace orbit
