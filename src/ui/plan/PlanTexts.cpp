/*
 * Formats the plan screens' shared texts through LocaleFormat. The plural form follows the exact
 * value, not its compact text, and date and time are formatted separately, then joined.
 */
#include "ui/plan/PlanTexts.h"

#include "core/i18n/LocaleFormat.h"

namespace orbit {

QString PlanTexts::minutes(double minutes) {
    const QString number = LocaleFormat::compactNumber(minutes);
    return LocaleFormat::selectPlural(minutes, tr("%1 minute").arg(number), tr("%1 minutes").arg(number));
}

QString PlanTexts::dateTime(qint64 epochMs) {
    return LocaleFormat::formatDate(epochMs, QString::fromLatin1(LocaleFormat::kYMMMMd)) + QLatin1Char(' ') +
           LocaleFormat::formatDate(epochMs, QString::fromLatin1(LocaleFormat::kHm));
}

} // namespace orbit
