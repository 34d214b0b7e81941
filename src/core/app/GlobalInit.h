#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace orbit {

// Brings the services up strictly in order: log, preferences, database object, settings, HTTP
// client, reminder scheduler. Throws what a step throws; the later steps are then skipped.
// `beforeScheduler`, when given, runs just before the scheduler, whose start is the first statement on this
// thread: work handed to other threads there overlaps with the opening of the database.
void globalInit(const std::function<void()>& beforeScheduler = {});

// The start-up error line: Log.e("main", "error = <type: message>, stack = <backtrace>").
void logUncaught(const std::exception_ptr& error);
QString describeException(const std::exception_ptr& error);

} // namespace orbit
