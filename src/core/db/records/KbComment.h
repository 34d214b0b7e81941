#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbComments; fields in column order.
struct KbComment {
    static constexpr int kTypeCode = 14;
    static constexpr const char* kTable = "KbComments";
    static constexpr const char* kKindName = "KbComment";
    static constexpr const char* kChangeIndex = "index_KbComments_LastModified_asc_Id_asc";

    // Arguments of make. The required ones (cardId, content, id, kanbanId, listId) have no default, so the
    // compiler warns when one is left out.
    struct MakeArgs {
        qint64 id;
        qint64 kanbanId;
        qint64 listId;
        qint64 cardId;
        QString content;
        qint64 color = 0xFF9E9E9E;
        qint64 priority = 0;
        qint64 lastModified = 0;
    };

    qint64 id = 0;
    qint64 kanbanId = 0;
    qint64 listId = 0;
    qint64 cardId = 0;
    QString content;
    qint64 color = 0;
    qint64 priority = 0;
    qint64 lastModified = 0;

    // Transient, never a column and never sent: set by the card editor when the user edits the text, so
    // that only edited rows are written back. False when made or loaded.
    bool changed = false;

    static const std::vector<Column<KbComment>>& columns();

    static KbComment make(const MakeArgs& args);

    static KbComment fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbComment> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbComment&) const = default;
};

} // namespace orbit
