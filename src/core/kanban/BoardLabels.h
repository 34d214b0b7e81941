#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/records/KbLabel.h"

#include <vector>

namespace orbit {

// The labels of a board column's cards in one live query, so a column of fifty cards runs one query on
// a label change instead of fifty.
class BoardLabels {
public:
    using Rows = std::vector<KbLabel>;
    // The labels whose owner is a card of the list, ordered by Id.
    static LiveQueryPtr<Rows> watchForListCards(qint64 listId);
};

} // namespace orbit
