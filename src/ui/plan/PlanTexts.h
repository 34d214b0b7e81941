#pragma once

#include <QCoreApplication>
#include <QString>

namespace orbit {

// Texts the plan screens share: the minutes a plan or a task took and the next-event line.
class PlanTexts {
    Q_DECLARE_TR_FUNCTIONS(PlanTexts)
public:
    // `minutes` in the locale's compact form with its unit: "0 minutes", "1 minute", "1.5 minutes",
    // "1.2K minutes"; in Chinese the number and the unit.
    static QString minutes(double minutes);
    // The long date and the 24-hour time of a moment ("March 5, 2024 08:00").
    static QString dateTime(qint64 epochMs);
};

} // namespace orbit
