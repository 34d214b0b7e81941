#pragma once

#include <QString>

#include <exception>

namespace orbit {

// Brings the services up strictly in order: log, preferences, database object, settings, HTTP
// client, reminder scheduler. Throws what a step throws; the later steps are then skipped.
void globalInit();

// The start-up error line: Log.e("main", "error = <type: message>, stack = <backtrace>").
void logUncaught(const std::exception_ptr& error);
QString describeException(const std::exception_ptr& error);

} // namespace orbit
