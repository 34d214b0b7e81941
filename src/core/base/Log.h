#pragma once

#include <QString>

namespace orbit {

// The program's one log file, "orbit_log.txt" in the documents folder. Never throws: when the file
// cannot be opened, logging is silently off for the run. Safe to call from any thread; each line is
// written with one write() call under a lock, so lines of the sync worker and the UI never interleave.
class Log {
public:
    static void initialize();
    static void i(const QString& tag, const QString& message);
    static void e(const QString& tag, const QString& message);

    // The line exactly as it would be written (without the line feed), for a given time.
    static QString formatLine(qint64 epochMicros, bool error, const QString& tag, const QString& message);
    // Replaces the values of secrets (pwd and token parameters, login tokens in JSON) with "***".
    static QString maskSecrets(const QString& text);
    // Closes the file; later lines are dropped until the next initialize(). For tests.
    static void close();
    static bool isOpen();

    static constexpr qint64 kMaxBytes = 10000000;
};

} // namespace orbit
