#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace orbit {

// What the kanban editor lets a person set on a kanban. No frame colour keeps the stored one.
struct KanbanDraft {
    QString name;
    QString description;
    std::optional<qint64> frameColor;
    qint64 startDate = 0;
    qint64 endDate = 0;
};

} // namespace orbit
