#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orbit {

// The per-table synchronisation points: one opaque server value (milliseconds) per wire table, 0
// meaning "from the beginning". Persisted as the JSON text of the preference "syncPoints".
class SyncPoints {
public:
    // The eleven wire tables, in document order.
    static const std::array<const char*, 11>& tableNames();

    SyncPoints();

    // Reads and parses the preference; none (and an error line) when it is not valid.
    static std::optional<SyncPoints> loadSyncPoints();
    // Parses a stored text; throws on anything but an object with the eleven integer members.
    static SyncPoints fromText(const QString& text);

    qint64 get(const QString& table) const;
    // Sets the point of a wire table; other names are ignored.
    void setSyncPoint(const QString& table, qint64 value);
    // Writes toString() to the preference.
    void store() const;
    // {"Deletion":n,...} in table order.
    QString toString() const;

    bool operator==(const SyncPoints&) const = default;

private:
    std::array<qint64, 11> points_{};
};

} // namespace orbit
