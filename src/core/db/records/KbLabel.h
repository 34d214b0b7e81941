#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbLabels; fields in column order.
struct KbLabel {
    static constexpr int kTypeCode = 15;
    static constexpr const char* kTable = "KbLabels";
    static constexpr const char* kKindName = "KbLabel";
    static constexpr const char* kChangeIndex = "index_KbLabels_LastModified_asc_Id_asc";

    // Arguments of make. The required ones (color, id, name, ownerId, type) have no default, so the
    // compiler warns when one is left out.
    struct MakeArgs {
        qint64 id;
        qint64 ownerId;
        qint64 type;
        QString name;
        qint64 color;
        qint64 customOrder = 2147483647;
        qint64 lastModified = 0;
    };

    qint64 id = 0;
    qint64 ownerId = 0;
    qint64 type = 0;
    QString name;
    qint64 color = 0;
    qint64 customOrder = 0;
    qint64 lastModified = 0;

    static const std::vector<Column<KbLabel>>& columns();

    static KbLabel make(const MakeArgs& args);

    static KbLabel fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbLabel> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbLabel&) const = default;
};

} // namespace orbit
