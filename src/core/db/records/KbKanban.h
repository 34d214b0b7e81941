#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbKanbans; fields in column order.
struct KbKanban {
    static constexpr int kTypeCode = 9;
    static constexpr const char* kTable = "KbKanbans";
    static constexpr const char* kKindName = "KbKanban";
    static constexpr const char* kChangeIndex = "index_KbKanbans_LastModified_asc_Id_asc";

    // Arguments of make. The required ones (id, name, templateType) have no default, so the compiler warns
    // when one is left out; the others default as a new kanban wants them, not always as the column does.
    struct MakeArgs {
        qint64 id;
        QString name;
        qint64 templateType;
        QString description{};
        qint64 status = 1;
        qint64 archived = 0;
        qint64 startDate = 0;
        qint64 endDate = 0;
        QString boardDrawableName{};
        qint64 frameColor = 0;
        qint64 boardColor = 0;
        qint64 remindTime = 0;
        QString rrule{};
        qint64 eventId = 0;
        qint64 reminderId = 0;
        qint64 customOrder = 2147483647;
        qint64 lastModified = 0;
        QString notificationUUID{};
    };

    qint64 id = 0;
    qint64 templateType = 0;
    QString name;
    QString description;
    qint64 status = 0;
    qint64 archived = 0;
    qint64 startDate = 0;
    qint64 endDate = 0;
    QString boardDrawableName;
    qint64 frameColor = 0;
    qint64 boardColor = 0;
    qint64 remindTime = 0;
    QString rrule;
    qint64 eventId = 0;
    qint64 reminderId = 0;
    qint64 customOrder = 0;
    qint64 lastModified = 0;
    QString notificationUUID;

    static const std::vector<Column<KbKanban>>& columns();

    static KbKanban make(const MakeArgs& args);
    // Every template type other than 0 is a template.
    bool isTemplate() const { return templateType != 0; }

    static KbKanban fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbKanban> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbKanban&) const = default;
};

} // namespace orbit
