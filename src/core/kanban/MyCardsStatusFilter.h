#pragma once

namespace orbit {

// Status filter of the Cards tab: every card of the collection, the open ones, or the done ones (by
// the card's Status alone, not by its checklists).
enum class MyCardsStatusFilter { all, working, done };

} // namespace orbit
