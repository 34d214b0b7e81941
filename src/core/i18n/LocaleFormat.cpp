/*
 * Turns dates, numbers and counts into text for the current default locale by handing them to ICU.
 * The public functions fetch one shared cache object, take its lock, and use a formatter that is
 * built on first request and then kept. The cache keys contain the locale name, so changing the
 * locale drops nothing and switching back finds the earlier formatters again. When ICU reports a
 * failure, callers get a plain fallback instead of an error.
 */
#include "core/i18n/LocaleFormat.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <mutex>

namespace orbit {

namespace {

icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

// The buffer need not end in a null character, so the length is passed along with it.
QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU formatters are expensive to build and not safe for concurrent use, so they are built once
// per locale (and skeleton) and used under one lock.
struct Formatters {
    // The methods below don't lock; the caller must hold this mutex for as long as it uses a
    // returned pointer or reference. It is not recursive, so a function holding it must not call
    // another that locks.
    std::mutex mutex;
    QString locale = QStringLiteral("zh_Hans");
    std::map<QString, std::unique_ptr<icu::DateTimePatternGenerator>> generators;
    std::map<QString, std::unique_ptr<icu::SimpleDateFormat>> dateFormats;
    std::map<QString, std::unique_ptr<icu::PluralRules>> pluralRules;
    std::map<QString, icu::number::LocalizedNumberFormatter> compact;

    icu::Locale icuLocale() const { return icu::Locale::createCanonical(locale.toUtf8().constData()); }

    icu::DateTimePatternGenerator* generator() {
        auto& slot = generators[locale];
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            slot.reset(icu::DateTimePatternGenerator::createInstance(icuLocale(), status));
            // A failed build leaves the slot empty, so the next call tries again.
            if (U_FAILURE(status))
                slot.reset();
        }
        return slot.get();
    }

    QString pattern(const QString& skeleton) {
        icu::DateTimePatternGenerator* gen = generator();
        if (!gen)
            return skeleton;
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString best = gen->getBestPattern(toIcu(skeleton), status);
        return U_FAILURE(status) ? skeleton : fromIcu(best);
    }

    icu::SimpleDateFormat* dateFormat(const QString& skeleton) {
        // The key joins both parts, for example "en|yMMMd". The reference stays valid while
        // pattern() runs, because that fills a different map.
        auto& slot = dateFormats[locale + QLatin1Char('|') + skeleton];
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern(skeleton)), icuLocale(), status);
            if (U_FAILURE(status))
                return nullptr;
            // The wall-clock time is computed by Qt (so it follows the program's time zone, TZ in
            // tests) and handed over as a UTC instant; the calendar is proleptic like QDate's.
            auto calendar =
                std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), icuLocale(), status);
            if (U_FAILURE(status))
                return nullptr;
            calendar->setGregorianChange(-1.0e300, status);
            // The format takes ownership of the calendar, hence release().
            format->adoptCalendar(calendar.release());
            slot = std::move(format);
        }
        return slot.get();
    }

    icu::PluralRules* plural() {
        auto& slot = pluralRules[locale];
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            slot.reset(icu::PluralRules::forLocale(icuLocale(), status));
            if (U_FAILURE(status))
                slot.reset();
        }
        return slot.get();
    }

    // Looks up before building, so the formatter is constructed only on a miss. Map nodes don't
    // move, so the reference survives later insertions.
    const icu::number::LocalizedNumberFormatter& compactFormatter() {
        auto it = compact.find(locale);
        if (it == compact.end())
            it = compact
                     .emplace(locale, icu::number::NumberFormatter::withLocale(icuLocale())
                                          .notation(icu::number::Notation::compactShort()))
                     .first;
        return it->second;
    }
};

Formatters& formatters() {
    static Formatters instance;
    return instance;
}

} // namespace

void LocaleFormat::setDefaultLocale(const QString& localeName) {
    Formatters& f = formatters();
    std::lock_guard lock(f.mutex);
    f.locale = localeName;
}

QString LocaleFormat::defaultLocale() {
    Formatters& f = formatters();
    std::lock_guard lock(f.mutex);
    return f.locale;
}

QString LocaleFormat::bestPattern(const QString& skeleton) {
    Formatters& f = formatters();
    std::lock_guard lock(f.mutex);
    return f.pattern(skeleton);
}

void LocaleFormat::prepare(std::initializer_list<const char*> skeletons) {
    Formatters& f = formatters();
    std::lock_guard lock(f.mutex);
    // The returned pointers are ignored: only the cache entries matter, and a skeleton that fails
    // here is tried again by formatDate.
    for (const char* skeleton : skeletons)
        f.dateFormat(QString::fromLatin1(skeleton));
}

QString LocaleFormat::formatDate(qint64 epochMs, const QString& skeleton) {
    return formatDate(QDateTime::fromMSecsSinceEpoch(epochMs), skeleton);
}

QString LocaleFormat::formatDate(const QDateTime& dateTime, const QString& skeleton) {
    const QDateTime local = dateTime.toLocalTime();
    // Shifts the instant by its own UTC offset so that the GMT calendar reads local time. At
    // UTC+2, 15:07 local is 13:07 UTC; adding 7200 * 1000 ms gives an instant that GMT shows as
    // 15:07.
    const double wallClock = double(local.toMSecsSinceEpoch() + qint64(local.offsetFromUtc()) * 1000);
    Formatters& f = formatters();
    std::lock_guard lock(f.mutex);
    icu::SimpleDateFormat* format = f.dateFormat(skeleton);
    if (!format)
        return QString();
    icu::UnicodeString out;
    format->format(wallClock, out);
    return fromIcu(out);
}

QString LocaleFormat::compactNumber(double value) {
    Formatters& f = formatters();
    std::lock_guard lock(f.mutex);
    UErrorCode status = U_ZERO_ERROR;
    // Both calls share one status, and ICU calls do nothing once it holds a failure, so a single
    // check afterwards covers them.
    const icu::UnicodeString out = f.compactFormatter().formatDouble(value, status).toString(status);
    return U_FAILURE(status) ? QString::number(value) : fromIcu(out);
}

QString LocaleFormat::pluralCategory(double count) {
    Formatters& f = formatters();
    std::lock_guard lock(f.mutex);
    icu::PluralRules* rules = f.plural();
    // Without rules the answer is "other", the category that CLDR defines for every language.
    return rules ? fromIcu(rules->select(count)) : QStringLiteral("other");
}

// Takes no lock itself, since pluralCategory does.
QString LocaleFormat::selectPlural(double count, const QString& one, const QString& other) {
    return pluralCategory(count) == QLatin1String("one") ? one : other;
}

} // namespace orbit
