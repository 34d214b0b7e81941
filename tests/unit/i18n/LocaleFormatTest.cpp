/*
 * Fixes the output of LocaleFormat for the three interface languages: dates built from skeletons,
 * shortened numbers and plural choice. The language is process-wide state set through
 * setDefaultLocale, not a parameter, so every test chooses it before it formats and the fixture
 * puts the old one back. Clock times are written for the Europe/Berlin zone and fail in a process
 * running elsewhere. Concurrent formatting is tested with the locale left unchanged while the
 * threads run.
 */
#include "core/i18n/LocaleFormat.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using orbit::LocaleFormat;

namespace {

// Restores the process-wide default locale after each test.
class LocaleFormatTest : public ::testing::Test {
protected:
    // The old value is read before the test body can change it. TearDown also runs when a fatal
    // assertion ends the body early, so later tests start from the same locale.
    void SetUp() override { saved_ = LocaleFormat::defaultLocale(); }
    void TearDown() override { LocaleFormat::setDefaultLocale(saved_); }

private:
    QString saved_;
};

// 2024-03-05 15:07:09 in Europe/Berlin (the test environment's zone), 14:07:09 UTC.
// (A function, not a constant: the zone is set by main, after static initialisation.)
qint64 winterMs() {
    return QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9)).toMSecsSinceEpoch();
}

} // namespace

TEST_F(LocaleFormatTest, datesBySkeletonInEachLanguage) {
    struct Case {
        const char* locale;
        const char* skeleton;
        const char* expected;
    };
    const Case cases[] = {
        {"en", LocaleFormat::kYMMMd, "Mar 5, 2024"},
        {"en", LocaleFormat::kYMMMMd, "March 5, 2024"},
        {"en", LocaleFormat::kYMMMM, "March 2024"},
        {"en", LocaleFormat::kHm, "15:07"},
        {"en", LocaleFormat::kJm, "3:07\u202FPM"},
        {"en", LocaleFormat::kEEEE, "Tuesday"},
        {"zh_Hans", LocaleFormat::kYMMMd, "2024年3月5日"},
        {"zh_Hans", LocaleFormat::kYMMMM, "2024年3月"},
        {"zh_Hans", LocaleFormat::kJm, "15:07"},
        {"zh_Hans", LocaleFormat::kEEEE, "星期二"},
        {"zh_Hant", LocaleFormat::kYMMMMd, "2024年3月5日"},
        {"zh_Hant", LocaleFormat::kJm, "下午3:07"},
        {"zh_Hant", LocaleFormat::kEEEE, "星期二"},
    };
    for (const Case& c : cases) {
        LocaleFormat::setDefaultLocale(c.locale);
        EXPECT_EQ(LocaleFormat::formatDate(winterMs(), c.skeleton), QString::fromUtf8(c.expected))
            << c.locale << " " << c.skeleton;
    }
    // Needed because the last case left zh_Hant as the default, and the pattern below is the
    // English one.
    LocaleFormat::setDefaultLocale("en");
    EXPECT_EQ(LocaleFormat::bestPattern(LocaleFormat::kYMMMd), "MMM d, y");
}

TEST_F(LocaleFormatTest, datesAreLocalTime) {
    LocaleFormat::setDefaultLocale("en");
    // Summer time (UTC+2) and the day boundary: 2024-07-31 23:30 UTC is August 1 locally.
    const qint64 summerMs = QDateTime(QDate(2024, 7, 31), QTime(23, 30), Qt::UTC).toMSecsSinceEpoch();
    // Local time is 23:30 + 2:00, so the result is 01:30 on August 1. Formatting in UTC would give
    // Jul 31 and a Wednesday.
    EXPECT_EQ(LocaleFormat::formatDate(summerMs, LocaleFormat::kYMMMd), "Aug 1, 2024");
    EXPECT_EQ(LocaleFormat::formatDate(summerMs, LocaleFormat::kHm), "01:30");
    EXPECT_EQ(LocaleFormat::formatDate(summerMs, LocaleFormat::kEEEE), "Thursday");
    // A UTC QDateTime is shown in local time as well.
    EXPECT_EQ(LocaleFormat::formatDate(QDateTime::fromMSecsSinceEpoch(summerMs, Qt::UTC), LocaleFormat::kHm), "01:30");
    // Before the epoch and far in the past: the proleptic calendar QDate uses too.
    EXPECT_EQ(LocaleFormat::formatDate(QDateTime(QDate(1969, 12, 31), QTime(22, 0)), LocaleFormat::kYMMMd),
              "Dec 31, 1969");
    // In the Julian calendar this day is June 5, so the check fails if the formatter switches
    // calendars for dates before October 1582.
    EXPECT_EQ(LocaleFormat::formatDate(QDateTime(QDate(1500, 6, 15), QTime(12, 0)), LocaleFormat::kYMMMd),
              "Jun 15, 1500");
}

TEST_F(LocaleFormatTest, compactNumbers) {
    // The unit step depends on the language: 12000 / 1000 gives 12K, while 12000 / 10000 gives
    // 1.2万 or 1.2萬. In Chinese 1200 is below the first unit and stays whole.
    const std::tuple<const char*, double, const char*> cases[] = {
        {"en", 0, "0"},
        {"en", 999, "999"},
        {"en", 1200, "1.2K"},
        {"en", 12000, "12K"},
        {"en", 1000000, "1M"},
        {"en", -1500, "-1.5K"},
        {"zh_Hans", 1200, "1200"},
        {"zh_Hans", 12000, "1.2万"},
        {"zh_Hant", 12000, "1.2萬"},
    };
    for (const auto& [locale, value, expected] : cases) {
        LocaleFormat::setDefaultLocale(locale);
        EXPECT_EQ(LocaleFormat::compactNumber(value), QString::fromUtf8(expected)) << locale << " " << value;
    }
}

TEST_F(LocaleFormatTest, pluralCategories) {
    // The argument is a double because fractions have a category too: English 1.5 is "other", not
    // "one". Chinese gives "other" throughout.
    const std::tuple<const char*, double, const char*> cases[] = {
        {"en", 0, "other"},   {"en", 1, "one"},        {"en", 2, "other"},
        {"en", 1.5, "other"}, {"zh_Hans", 1, "other"}, {"zh_Hant", 1, "other"},
    };
    for (const auto& [locale, count, expected] : cases) {
        LocaleFormat::setDefaultLocale(locale);
        EXPECT_EQ(LocaleFormat::pluralCategory(count), expected) << locale << " " << count;
    }
    LocaleFormat::setDefaultLocale("en");
    EXPECT_EQ(LocaleFormat::selectPlural(1, "1 minute", "1 minutes"), "1 minute");
    // Zero is "other" in English, so the second text is returned; the number in it comes from the
    // caller's text.
    EXPECT_EQ(LocaleFormat::selectPlural(0, "0 minute", "0 minutes"), "0 minutes");
}

TEST_F(LocaleFormatTest, concurrentUseGivesConsistentTexts) {
    LocaleFormat::setDefaultLocale("en");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // Copying t gives each thread a fixed day; wrong is shared by reference and therefore
        // atomic.
        threads.emplace_back([&wrong, t] {
            // Adding whole days keeps the local time at 15:07, since no clock change falls between
            // Mar 5 and Mar 8. Different days per thread make text leaking from one call into
            // another visible.
            const qint64 ms = winterMs() + qint64(t) * 86400000;
            const QString expected = QStringLiteral("Mar %1, 2024").arg(5 + t);
            for (int i = 0; i < 300; ++i)
                if (LocaleFormat::formatDate(ms, LocaleFormat::kYMMMd) != expected)
                    ++wrong;
        });
    }
    // Joining first makes the count final and keeps the captured local alive for as long as a
    // thread uses it.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
