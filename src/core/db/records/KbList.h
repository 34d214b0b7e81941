#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbLists; fields in column order.
struct KbList {
    static constexpr int kTypeCode = 10;
    static constexpr const char* kTable = "KbLists";
    static constexpr const char* kKindName = "KbList";
    static constexpr const char* kChangeIndex = "index_KbLists_LastModified_asc_Id_asc";

    // Arguments of make. The required ones (id, kanbanId, name) have no default, so the compiler warns when
    // one is left out.
    struct MakeArgs {
        qint64 id;
        qint64 kanbanId;
        QString name;
        qint64 headColor = 0xFF000000;
        qint64 bodyColor = 0;
        QString headImageRscName{};
        qint64 customOrder = 16777215;
        qint64 lastModified = 0;
        qint64 status = 1;
    };

    qint64 id = 0;
    qint64 kanbanId = 0;
    QString name;
    qint64 headColor = 0;
    qint64 bodyColor = 0;
    QString headImageRscName;
    qint64 customOrder = 0;
    qint64 lastModified = 0;
    qint64 status = 0;

    static const std::vector<Column<KbList>>& columns();

    static KbList make(const MakeArgs& args);

    static KbList fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbList> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbList&) const = default;
};

} // namespace orbit
