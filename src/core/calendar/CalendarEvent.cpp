#include "core/calendar/CalendarEvent.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

namespace orbit {

namespace {

QString formatSkeleton(qint64 ms, const char* skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status))
        return {};
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString out;
    format.format(UDate(ms), out);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.getBuffer()), out.length());
}

} // namespace

QString CalendarEvent::remindTimeString() const {
    if (remindTime == 0)
        return QStringLiteral("--:--");
    return formatSkeleton(remindTime, "jm");
}

QString CalendarEvent::toString() const {
    return QStringLiteral("type = ") + QString::number(type) + QStringLiteral(", status = ") + QString::number(status) +
           QStringLiteral(", id = ") + QString::number(id) + QStringLiteral(", remindTime = ") +
           QString::number(remindTime) + QStringLiteral(", name = ") + name + QStringLiteral(", lastModified = ") +
           QString::number(lastModified);
}

} // namespace orbit
