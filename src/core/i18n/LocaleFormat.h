#pragma once

#include <QDateTime>
#include <QString>

#include <initializer_list>

namespace orbit {

// Locale-aware formatting through ICU (CLDR data): dates by skeleton, compact numbers and plural
// categories, all in one process-wide default locale that the settings controller keeps in step
// with the interface language. Safe to call from any thread.
class LocaleFormat {
public:
    // The skeletons the screens use.
    static constexpr const char* kYMMMd = "yMMMd";   // Mar 5, 2024
    static constexpr const char* kYMMMMd = "yMMMMd"; // March 5, 2024
    static constexpr const char* kYMMMM = "yMMMM";   // March 2024
    static constexpr const char* kHm = "Hm";         // 15:07
    static constexpr const char* kJm = "jm";         // 3:07 PM (the locale's own hour cycle)
    static constexpr const char* kEEEE = "EEEE";     // Tuesday

    // "en", "zh_Hans" or "zh_Hant" (any ICU locale id is accepted).
    static void setDefaultLocale(const QString& localeName);
    static QString defaultLocale();

    // The local time of `epochMs` (the program's time zone, as QDateTime sees it) rendered by the
    // best pattern of the default locale for `skeleton`.
    static QString formatDate(qint64 epochMs, const QString& skeleton);
    static QString formatDate(const QDateTime& dateTime, const QString& skeleton);
    // The pattern the default locale uses for `skeleton` ("MMM d, y" for "yMMMd" in English).
    static QString bestPattern(const QString& skeleton);
    // Makes the default locale's formatters of `skeletons` now, so that the first formatDate of each finds
    // them made: ICU's locale data and pattern generator take about 1.5 ms the first time. Meant for a
    // worker thread while the window builds; a formatDate meanwhile waits for it instead of doing the same.
    static void prepare(std::initializer_list<const char*> skeletons);

    // Short compact notation: 1200 → "1.2K" in English, 12000 → "1.2万" in Chinese.
    static QString compactNumber(double value);
    // The CLDR plural category of `count` in the default locale: "zero", "one", "two", "few",
    // "many" or "other". English: 1 → "one", 0 and 2 → "other"; Chinese: always "other".
    static QString pluralCategory(double count);
    // The text for `count` by its plural category: `one` when the category is "one", else `other`.
    static QString selectPlural(double count, const QString& one, const QString& other);
};

} // namespace orbit
