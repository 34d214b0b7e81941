/*
 * Adds, edits, copies and deletes labels through one data-access object. Edit and copy read the
 * stored labels first and decide from them, so each holds its read and its write in one
 * transaction, and an early return leaves without a commit. An empty result or false tells the
 * caller that nothing was written.
 */
#include "core/kanban/LabelService.h"

#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/kanban/KanbanModel.h"
#include "core/undo/UndoCapture.h"

#include <algorithm>

namespace orbit {

namespace {

KbLabelDao& dao() {
    return AppDatabase::instance().kbLabelDao();
}

} // namespace

std::optional<KbLabel> LabelService::addLabel(qint64 ownerId, const QString& name, qint64 argb) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    KbLabel label =
        KbLabel::make({.id = KanbanModel::genNewId(), .ownerId = ownerId, .type = 0, .name = trimmed, .color = argb});
    dao().insertOne(label);
    return label;
}

bool LabelService::editLabel(qint64 labelId, const QString& name, qint64 argb) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    Transaction transaction;
    std::optional<KbLabel> label = dao().getOne(labelId);
    // The stored name is compared with the trimmed input, so "Home " over a stored "Home" in the
    // same colour writes nothing.
    if (!label || (label->name == trimmed && label->color == argb))
        return false;
    label->name = trimmed;
    label->color = argb;
    dao().replaceOne(*label);
    transaction.commit();
    return true;
}

std::optional<KbLabel> LabelService::attachCopy(qint64 ownerId, const KbLabel& label) {
    Transaction transaction;
    const std::vector<KbLabel> owned = dao().getAllForOwner(ownerId);
    // Names are compared exactly, so "Bug" and "bug" count as two different labels; colour plays
    // no part in the match.
    if (std::any_of(owned.begin(), owned.end(), [&label](const KbLabel& mine) { return mine.name == label.name; }))
        return std::nullopt;
    KbLabel copy = label;
    copy.id = KanbanModel::genNewId();
    copy.ownerId = ownerId;
    copy.type = 0;
    copy.customOrder = 2147483647;
    dao().insertOne(copy);
    transaction.commit();
    return copy;
}

void LabelService::deleteLabel(qint64 labelId, UndoAction* undo) {
    UndoCapture capture(undo, UndoAction::Kind::labelDeleted);
    if (const std::optional<KbLabel> label = dao().getOne(labelId))
        dao().deleteOne(*label);
    capture.finish();
}

} // namespace orbit
