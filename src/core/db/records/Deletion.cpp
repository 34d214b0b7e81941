#include "core/db/records/Deletion.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/RecordIo.h"

#include <stdexcept>
#include <utility>

namespace orbit {

namespace {
const QString kTag = QStringLiteral("Deletion");

// A fractional date is truncated; one beyond the 64-bit range (or infinite) has no integer form at all.
bool fitsDate(double value) {
    return value >= -0x1p63 && value < 0x1p63;
}
} // namespace

void Deletion::addTyped(int typeCode, qint64 id) {
    if (!SyncTables::byTypeCode(typeCode)) {
        Log::e(kTag, QStringLiteral("add() - unknown type."));
        return;
    }
    Deletion deletion{typeCode, QString::number(id), Clock::now()};
    try {
        AppDatabase::instance().deletionDao().insertOne(deletion);
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("add() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

bool Deletion::isDeletedTyped(int typeCode, qint64 id, qint64 lastModified) {
    if (!SyncTables::byTypeCode(typeCode)) {
        Log::e(kTag, QStringLiteral("isDeleted() - unknown type."));
        return false;
    }
    return AppDatabase::instance().deletionDao().isDeleted(typeCode, id, lastModified);
}

std::optional<Deletion> Deletion::fromData(const nlohmann::ordered_json& array) {
    Deletion d;
    const std::size_t size = array.is_array() ? array.size() : 0;
    if (size > 0) {
        if (array[0].is_number_integer())
            d.type = array[0].get<qint64>();
        else
            recordio::logCastFailure(array[0], "int");
    }
    if (size > 1) {
        if (array[1].is_string())
            d.id = QString::fromStdString(array[1].get<std::string>());
        else
            recordio::logCastFailure(array[1], "String");
    }
    if (size > 2) {
        if (array[2].is_number_integer())
            d.deletionDate = array[2].get<qint64>();
        else if (array[2].is_number_float() && fitsDate(array[2].get<double>()))
            d.deletionDate = qint64(array[2].get<double>()); // truncated toward zero
        else
            recordio::logCastFailure(array[2], "num");
    }
    if (d.type == 0 || d.id.isEmpty() || d.deletionDate == 0)
        return std::nullopt;
    return d;
}

Deletion Deletion::fromJson(const nlohmann::ordered_json& map) {
    Deletion d;
    if (auto it = map.find("Type"); it != map.end() && it->is_number_integer())
        d.type = it->get<qint64>();
    if (auto it = map.find("Id"); it != map.end() && it->is_string())
        d.id = QString::fromStdString(it->get<std::string>());
    if (auto it = map.find("DeletionDate"); it != map.end() && it->is_number_integer())
        d.deletionDate = it->get<qint64>();
    return d;
}

nlohmann::ordered_json Deletion::toData() const {
    return nlohmann::ordered_json::array({type, id.toStdString(), deletionDate});
}

nlohmann::ordered_json Deletion::toJson() const {
    nlohmann::ordered_json map;
    map["Type"] = type;
    map["Id"] = id.toStdString();
    map["DeletionDate"] = deletionDate;
    return map;
}

void Deletion::process(const Deletion& deletion) {
    try {
        bool ok = false;
        const qint64 id = deletion.id.toLongLong(&ok, 10);
        if (!ok)
            throw std::invalid_argument("FormatException: Invalid radix-10 number (at character 1) " +
                                        deletion.id.toStdString());
        // A code beyond int is unknown, not the code its low bits happen to spell.
        const auto table =
            std::in_range<int>(deletion.type) ? SyncTables::byTypeCode(int(deletion.type)) : std::nullopt;
        if (!table)
            return;
        // A local copy changed at or after the deletion (not pushed yet, or taken back after the deletion
        // was pushed) stays: the server keeps such a copy too once it arrives, and brings the record back
        // to every device. Deleting it here would lose the change, this device's own pushed deletion
        // coming back in its next pull included.
        deleteRowChangedBeforeUntracked(AppDatabase::instance().connection(), table->table, id, deletion.deletionDate);
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("process() - failed with error = ") + QString::fromUtf8(e.what()));
    }
}

} // namespace orbit
