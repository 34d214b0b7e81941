/*
 * Keeps one number per wire table and converts the set to and from the JSON text held in the
 * preferences. A number is tied to its table only by position: slot i of the array belongs to name
 * i of tableNames(), and parsing, lookup and writing all walk that list. Loading is all or
 * nothing, so a set with one bad member is refused whole.
 */
#include "core/sync/SyncPoints.h"

#include "core/base/JsonText.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"

#include <stdexcept>

namespace orbit {

const std::array<const char*, 11>& SyncPoints::tableNames() {
    static const std::array<const char*, 11> names{"Deletion",        "PlanCategory", "Plan",   "PlanTask",
                                                   "KbKanban",        "KbList",       "KbCard", "KbChecklist",
                                                   "KbChecklistItem", "KbComment",    "KbLabel"};
    return names;
}

SyncPoints::SyncPoints() = default;

SyncPoints SyncPoints::fromText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const JsonValue doc = JsonValue::parse(utf8.constData(), utf8.constData() + utf8.size());
    if (!doc.is_object())
        throw std::invalid_argument(std::string("sync points are not an object but ") + doc.type_name());
    SyncPoints points;
    // Members outside the list are ignored, while a missing one throws even if the ten others are
    // fine.
    for (std::size_t i = 0; i < tableNames().size(); ++i) {
        auto it = doc.find(tableNames()[i]);
        if (it == doc.end())
            throw std::invalid_argument(std::string("missing member ") + tableNames()[i]);
        // The type must be an integer in the JSON itself: 5 passes, 5.0 and "5" are refused rather
        // than converted.
        if (!it->is_number_integer())
            throw std::invalid_argument(std::string("member ") + tableNames()[i] + " is " + it->type_name() +
                                        ", not an integer");
        points.points_[i] = it->get<qint64>();
    }
    return points;
}

std::optional<SyncPoints> SyncPoints::loadSyncPoints() {
    const QString text = SharedPrefs::instance().getSyncPoints(); // uninitialised preferences propagate
    try {
        return fromText(text);
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("SyncPoints"),
               QStringLiteral("loadSyncPoints() failed with ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// An unknown name yields 0, the same value as a table that starts from the beginning.
qint64 SyncPoints::get(const QString& table) const {
    for (std::size_t i = 0; i < tableNames().size(); ++i)
        if (table == QLatin1String(tableNames()[i]))
            return points_[i];
    return 0;
}

void SyncPoints::setSyncPoint(const QString& table, qint64 value) {
    for (std::size_t i = 0; i < tableNames().size(); ++i)
        if (table == QLatin1String(tableNames()[i]))
            points_[i] = value;
}

void SyncPoints::store() const {
    SharedPrefs::instance().setSyncPoints(toString());
}

QString SyncPoints::toString() const {
    JsonValue doc = JsonValue::object();
    for (std::size_t i = 0; i < tableNames().size(); ++i)
        doc[tableNames()[i]] = points_[i];
    return QString::fromStdString(doc.dump());
}

} // namespace orbit
