#pragma once

#include <QtGlobal>

#include <optional>

namespace orbit {

// Where a clicked reminder takes the person: the plan with the task selected, or the card editor. A
// checklist item has no editor of its own, so its reminder opens the card that holds it.
struct ReminderTarget {
    enum class Kind { planTask, card };

    Kind kind = Kind::card;
    qint64 planId = 0; // planTask only
    qint64 taskId = 0; // planTask only
    qint64 cardId = 0; // card only

    // The record behind a reminder of `entryType` and `entryId` as it stands now; none when the record, or
    // the plan or card holding it, is gone (a reminder can outlive its record on another device).
    static std::optional<ReminderTarget> of(int entryType, qint64 entryId);

    bool operator==(const ReminderTarget&) const = default;
};

} // namespace orbit
