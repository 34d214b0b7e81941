/*
 * Brings up the core services in sequence and turns a stray exception into a single log line. The
 * logging half works on a captured exception pointer: its type and message are recovered by
 * rethrowing it, then joined with the current call stack.
 */
#include "core/app/GlobalInit.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/i18n/SettingsController.h"
#include "core/reminder/AlarmManager.h"
#include "core/sync/HttpClient.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace orbit {

void globalInit(const std::function<void()>& beforeScheduler) {
    Log::initialize();
    SharedPrefs::initialize();
    AppDatabase::instance();
    SettingsController::initialize();
    HttpClient::initialize();
    // Calling an empty std::function would throw std::bad_function_call.
    if (beforeScheduler)
        beforeScheduler();
    AlarmManager::instance().initialize();
}

namespace {
QString demangle(const char* name) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; on failure the raw name is
    // used.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && text ? text.get() : name);
}

QString backtraceText() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    // One malloc'd block holds the pointers and strings, so a single free suffices; null yields an
    // empty text.
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    QStringList lines;
    for (int i = 0; i < count && symbols; ++i)
        lines << QStringLiteral("#%1 %2").arg(i).arg(QString::fromUtf8(symbols.get()[i]));
    // One entry is one line of the log, so the frames stay on it.
    return lines.join(QStringLiteral(" | "));
}
} // namespace

QString describeException(const std::exception_ptr& error) {
    if (!error)
        return QStringLiteral("unknown error");
    try {
        // Rethrowing is the way to reach the object: std::runtime_error("x") gives
        // "std::runtime_error: x".
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return demangle(typeid(e).name()) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        // Covers types outside std::exception: a thrown 42 gives "int".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return type ? demangle(type->name()) : QStringLiteral("unknown error");
    }
}

// The stack is this call's; once a catch block has unwound, the throwing frames are gone.
void logUncaught(const std::exception_ptr& error) {
    Log::e(QStringLiteral("main"),
           QStringLiteral("error = ") + describeException(error) + QStringLiteral(", stack = ") + backtraceText());
}

} // namespace orbit
