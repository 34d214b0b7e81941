#pragma once

#include "core/base/Color.h"
#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// A plan category (table PlanCategories). Ids 0 and 1 are the built-in pseudo-categories.
struct PlanCategory {
    static constexpr int kTypeCode = 1;
    static constexpr const char* kTable = "PlanCategories";
    static constexpr const char* kKindName = "PlanCategory";
    static constexpr const char* kChangeIndex = "index_PlanCategories_LastModified_asc_Id_asc";

    qint64 id = 0;
    QString name;
    QString iconName;
    qint64 iconTint = 0;
    qint64 lastModified = 0;

    static const std::vector<Column<PlanCategory>>& columns();

    static PlanCategory make(const Color& tint, qint64 id, const QString& name);
    static PlanCategory makeFromArgb(qint64 iconTint, qint64 id, const QString& name);

    static PlanCategory fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Never rejects: an empty array gives a category with id 0.
    static std::optional<PlanCategory> fromData(const nlohmann::ordered_json& array);

    bool operator==(const PlanCategory&) const = default;
};

} // namespace orbit
