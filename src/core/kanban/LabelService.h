#pragma once

#include "core/db/records/KbLabel.h"

#include <QString>

#include <optional>

namespace orbit {

struct UndoAction;

// Labels of one owner (a kanban or a card) as the label manager changes them. Names are trimmed and an
// empty one is refused; new labels take their ids from the kanban id generator, so a quick succession
// of labels (or a bulk copy made the same millisecond) never collides.
class LabelService {
public:
    // The colour a new label starts with: black at 45 %.
    static constexpr qint64 kDefaultColor = 0x73000000;

    static std::optional<KbLabel> addLabel(qint64 ownerId, const QString& name, qint64 argb);
    // Writes only when the name or the colour differ from the stored label.
    static bool editLabel(qint64 labelId, const QString& name, qint64 argb);
    // Attaches a copy of another owner's label (its name and colour) to `ownerId`, unless the owner has
    // a label of that name already: a double click attaches one copy. The other owner's label stays.
    static std::optional<KbLabel> attachCopy(qint64 ownerId, const KbLabel& label);
    // Given `undo`, it receives what takes the deletion back.
    static void deleteLabel(qint64 labelId, UndoAction* undo = nullptr);
};

} // namespace orbit
