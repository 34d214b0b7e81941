#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of Plans; fields in column order.
struct Plan {
    static constexpr int kTypeCode = 2;
    static constexpr const char* kTable = "Plans";
    static constexpr const char* kKindName = "Plan";
    static constexpr const char* kChangeIndex = "index_Plans_LastModified_asc_Id_asc";

    qint64 id = 0;
    qint64 category = 0;
    QString title;
    qint64 entryTotalNumber = 0;
    qint64 entryDoneNumber = 0;
    qint64 notifyEnabled = 0;
    qint64 nextEventDateTime = 0;
    QString description;
    qint64 imageCount = 0;
    qint64 timeConsumed = 0;
    qint64 lastModified = 0;
    qint64 averageRate = 0;
    QString material;
    qint64 customOrder = 0;

    static const std::vector<Column<Plan>>& columns();

    // Arguments of make(). The required ones (id, nextEventDateTime, title) have no default, so the compiler
    // warns when one is left out. The factory's customOrder default (0) differs from the column default on
    // purpose: new plans sort by their time-based ids among plans with the same order key.
    struct MakeArgs {
        qint64 id;
        qint64 nextEventDateTime;
        QString title;
        qint64 averageRate = 0;
        qint64 category = 1;
        qint64 customOrder = 0;
        QString description{};
        qint64 entryDoneNumber = 0;
        qint64 entryTotalNumber = 0;
        qint64 imageCount = 0;
        qint64 lastModified = 0;
        QString material{};
        qint64 notifyEnabled = 1;
        qint64 timeConsumed = 0;
    };
    static Plan make(const MakeArgs& args);

    // The description with every tag and character entity replaced by one space.
    QString descriptionText() const;
    // Replaces every match of "<[^>]*>|&[^;]+;" by one space; nothing is trimmed or decoded.
    static QString stripMarkup(const QString& html);
    // Working while fewer tasks are done than exist; a plan without tasks counts as completed.
    bool isCompleted() const { return entryDoneNumber >= entryTotalNumber; }

    static Plan fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<Plan> fromData(const nlohmann::ordered_json& array);

    bool operator==(const Plan&) const = default;
};

} // namespace orbit
