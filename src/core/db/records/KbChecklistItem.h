#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbChecklistItems; fields in column order.
struct KbChecklistItem {
    static constexpr int kTypeCode = 13;
    static constexpr const char* kTable = "KbChecklistItems";
    static constexpr const char* kKindName = "KbChecklistItem";
    static constexpr const char* kChangeIndex = "index_KbChecklistItems_LastModified_asc_Id_asc";

    // Arguments of make. The required ones (cardId, checklistId, id, kanbanId, listId, name) have no
    // default, so the compiler warns when one is left out. A new item is open.
    struct MakeArgs {
        qint64 id;
        qint64 kanbanId;
        qint64 listId;
        qint64 cardId;
        qint64 checklistId;
        QString name;
        qint64 status = 1;
        qint64 priority = 0;
        qint64 remindTime = 0;
        QString rrule{};
        qint64 eventId = 0;
        qint64 reminderId = 0;
        qint64 customOrder = 2147483647;
        qint64 lastModified = 0;
        QString notificationUUID{};
        qint64 costSeconds = 0;
        qint64 alarmId = 0;
        qint64 doneDate = 0;
    };

    qint64 id = 0;
    qint64 kanbanId = 0;
    qint64 listId = 0;
    qint64 cardId = 0;
    qint64 checklistId = 0;
    QString name;
    qint64 status = 0;
    qint64 priority = 0;
    qint64 remindTime = 0;
    QString rrule;
    qint64 eventId = 0;
    qint64 reminderId = 0;
    qint64 customOrder = 0;
    qint64 lastModified = 0;
    QString notificationUUID;
    qint64 costSeconds = 0;
    qint64 alarmId = 0;
    qint64 doneDate = 0;

    // Transient, never a column and never sent: set by the card editor when the user edits the text, so
    // that only edited rows are written back. False when made or loaded.
    bool changed = false;

    static const std::vector<Column<KbChecklistItem>>& columns();

    static KbChecklistItem make(const MakeArgs& args);

    // An item's status runs the other way round from a card's: 0 is done, 1 open.
    bool isDone() const { return status == 0; }
    // Sets the status; doneDate becomes now when done, else 0. Writes nothing.
    void setDone(bool done);
    // A reminder counts only while the item is open.
    bool hasReminder() const { return status != 0 && remindTime != 0; }
    // Forgets the reminder and its alarm id; the caller cancels the alarm first.
    void resetReminder();

    static KbChecklistItem fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbChecklistItem> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbChecklistItem&) const = default;
};

} // namespace orbit
