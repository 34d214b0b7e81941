#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbCards; fields in column order.
struct KbCard {
    static constexpr int kTypeCode = 11;
    static constexpr const char* kTable = "KbCards";
    static constexpr const char* kKindName = "KbCard";
    static constexpr const char* kChangeIndex = "index_KbCards_LastModified_asc_Id_asc";

    // Arguments of make. The required ones (id, kanbanId, listId, name) have no default, so the compiler
    // warns when one is left out. kanbanId and listId 0 make a card of the collection (on no kanban).
    struct MakeArgs {
        qint64 id;
        qint64 kanbanId;
        qint64 listId;
        QString name;
        QString description{};
        qint64 frameColor = 0xFF40C5FF;
        qint64 boardColor = 0;
        QString headIconRscName{};
        qint64 status = 0;
        qint64 listCount = 0;
        qint64 listDoneCount = 0;
        qint64 commentCount = 0;
        qint64 imageCount = 0;
        qint64 startDate = 0;
        qint64 endDate = 0;
        qint64 remindTime = 0;
        QString rrule{};
        qint64 eventId = 0;
        qint64 reminderId = 0;
        qint64 customOrder = 16777215;
        qint64 lastModified = 0;
        QString notificationUUID{};
        qint64 costSeconds = 0;
        qint64 childrenCostSeconds = 0;
        qint64 alarmId = 0;
        qint64 doneDate = 0;
    };

    qint64 id = 0;
    qint64 kanbanId = 0;
    qint64 listId = 0;
    QString name;
    QString description;
    qint64 frameColor = 0;
    qint64 boardColor = 0;
    QString headIconRscName;
    qint64 status = 0;
    qint64 listCount = 0;
    qint64 listDoneCount = 0;
    qint64 commentCount = 0;
    qint64 imageCount = 0;
    qint64 startDate = 0;
    qint64 endDate = 0;
    qint64 remindTime = 0;
    QString rrule;
    qint64 eventId = 0;
    qint64 reminderId = 0;
    qint64 customOrder = 0;
    qint64 lastModified = 0;
    QString notificationUUID;
    qint64 costSeconds = 0;
    qint64 childrenCostSeconds = 0;
    qint64 alarmId = 0;
    qint64 doneDate = 0;

    static const std::vector<Column<KbCard>>& columns();

    static KbCard make(const MakeArgs& args);

    // Done when marked so, or when it has checklists and all of them are complete.
    bool isDone() const;
    // Sets the status; doneDate becomes now when done, or when every checklist is complete (counts as
    // they are now), else 0. Writes nothing.
    void setDone(bool done);
    // Follows the checklists: done exactly when all are complete. A card without checklists keeps its
    // status. A card that becomes done here loses its reminder, as one marked done by hand does; the
    // caller cancels the alarm (AlarmManager::cancelAlarm of the card), and an entry left armed is
    // dropped when due, as the card is done.
    void updateStatus();
    // A reminder counts only while the card is open.
    bool hasReminder() const;
    // Forgets the reminder and its alarm id; the caller cancels the alarm first.
    void resetReminder();
    bool hasDuration() const { return startDate > 0; }

    static KbCard fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbCard> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbCard&) const = default;
};

} // namespace orbit
