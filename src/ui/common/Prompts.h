#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace orbit::ui {

// The interactive helpers every screen shares: the date and date-then-time pickers, the snack bar and
// the terms dialog. Pickers open without blocking; their callbacks run only when the person picked a
// value and the calling view still exists and is shown.
class Prompts {
public:
    static void pickDate(QWidget* context, const QDate& initialDate, std::function<void(QDate)> callback);
    // The same within [minimum, maximum]; the initial date is moved into the range.
    static void pickDate(QWidget* context, const QDate& initialDate, const QDate& minimum, const QDate& maximum,
                         std::function<void(QDate)> callback);
    static void pickDateTime(QWidget* context, qint64 timeMs, std::function<void(QDateTime)> callback);
    static void pickTime(QWidget* context, const QTime& initialTime, std::function<void(QTime)> callback);
    static void showSnackBar(QWidget* context, const QString& text);
    // The same with an action button ("Undo") that closes the bar and runs `action`, for `durationMs`.
    static void showSnackBar(QWidget* context, const QString& text, const QString& actionText,
                             std::function<void()> action, int durationMs);
    static void showTerms(QWidget* context, bool serviceAgreement);

    static constexpr int kRangeDays = 36500;
};

} // namespace orbit::ui
