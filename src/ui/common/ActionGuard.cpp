/*
 * Runs an action at once, on the caller's thread, and turns anything it throws into a log entry, a
 * message and a false result.
 */
#include "ui/common/ActionGuard.h"

#include "core/app/GlobalInit.h"
#include "core/base/Log.h"
#include "ui/common/SnackBar.h"

#include <QWidget>

#include <exception>

namespace orbit {

bool ActionGuard::run(QWidget* context, const QString& failureText, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        // Keeps the part after the last "::", so "orbit::TabMyCardsView" is logged as
        // "TabMyCardsView".
        const QString tag =
            context ? QString::fromLatin1(context->metaObject()->className()).section(QStringLiteral("::"), -1)
                    : QStringLiteral("ActionGuard");
        Log::e(tag, failureText + QStringLiteral(" - ") + describeException(std::current_exception()));
        if (context)
            SnackBar::show(context, failureText);
        return false;
    }
}

} // namespace orbit
