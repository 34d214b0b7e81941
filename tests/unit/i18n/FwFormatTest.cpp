/*
 * Pins the exact texts FwFormat gives for dates, compact numbers and plurals in English,
 * Simplified Chinese and Traditional Chinese. The formatting calls take no locale argument; they
 * use the process-wide default, so each test sets it before formatting. Expected clock times hold
 * only when the process runs in the Europe/Berlin zone. The last test formats from several threads
 * under one locale.
 */
#include "core/i18n/FwFormat.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using orbit::FwFormat;

namespace {

// Restores the process-wide default locale after each test.
class FwFormatTest : public ::testing::Test {
protected:
    // GoogleTest runs TearDown even after a fatal assertion in the test body, so a failing case
    // does not leak its locale into the next test.
    void SetUp() override { saved_ = FwFormat::defaultLocale(); }
    void TearDown() override { FwFormat::setDefaultLocale(saved_); }

private:
    QString saved_;
};

// 2024-03-05 15:07:09 in Europe/Berlin (the test environment's zone), 14:07:09 UTC.
// (A function, not a constant: the zone is set by main, after static initialisation.)
qint64 winterMs() {
    return QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9)).toMSecsSinceEpoch();
}

} // namespace

TEST_F(FwFormatTest, datesBySkeletonInEachLanguage) {
    struct Case {
        const char* locale;
        const char* skeleton;
        const char* expected;
    };
    // A skeleton names the fields, and the locale decides their order and wording. kJm also takes
    // the hour cycle from the locale: 3:07 PM in English, 15:07 in Simplified Chinese, 下午3:07 in
    // Traditional Chinese. The English PM follows a narrow no-break space (U+202F), so an ordinary
    // space would not match.
    const Case cases[] = {
        {"en", FwFormat::kYMMMd, "Mar 5, 2024"},
        {"en", FwFormat::kYMMMMd, "March 5, 2024"},
        {"en", FwFormat::kYMMMM, "March 2024"},
        {"en", FwFormat::kHm, "15:07"},
        {"en", FwFormat::kJm, "3:07\u202FPM"},
        {"en", FwFormat::kEEEE, "Tuesday"},
        {"zh_Hans", FwFormat::kYMMMd, "2024年3月5日"},
        {"zh_Hans", FwFormat::kYMMMM, "2024年3月"},
        {"zh_Hans", FwFormat::kJm, "15:07"},
        {"zh_Hans", FwFormat::kEEEE, "星期二"},
        {"zh_Hant", FwFormat::kYMMMMd, "2024年3月5日"},
        {"zh_Hant", FwFormat::kJm, "下午3:07"},
        {"zh_Hant", FwFormat::kEEEE, "星期二"},
    };
    for (const Case& c : cases) {
        FwFormat::setDefaultLocale(c.locale);
        EXPECT_EQ(FwFormat::formatDate(winterMs(), c.skeleton), QString::fromUtf8(c.expected))
            << c.locale << " " << c.skeleton;
    }
    // The loop ends on zh_Hant, so English has to be set again before its pattern is checked.
    FwFormat::setDefaultLocale("en");
    EXPECT_EQ(FwFormat::bestPattern(FwFormat::kYMMMd), "MMM d, y");
}

TEST_F(FwFormatTest, datesAreLocalTime) {
    FwFormat::setDefaultLocale("en");
    // Summer time (UTC+2) and the day boundary: 2024-07-31 23:30 UTC is August 1 locally.
    const qint64 summerMs = QDateTime(QDate(2024, 7, 31), QTime(23, 30), Qt::UTC).toMSecsSinceEpoch();
    // 23:30 plus two hours is 01:30 on the next day, so date, hour and weekday must all move
    // together.
    EXPECT_EQ(FwFormat::formatDate(summerMs, FwFormat::kYMMMd), "Aug 1, 2024");
    EXPECT_EQ(FwFormat::formatDate(summerMs, FwFormat::kHm), "01:30");
    EXPECT_EQ(FwFormat::formatDate(summerMs, FwFormat::kEEEE), "Thursday");
    // A UTC QDateTime is shown in local time as well.
    EXPECT_EQ(FwFormat::formatDate(QDateTime::fromMSecsSinceEpoch(summerMs, Qt::UTC), FwFormat::kHm), "01:30");
    // Before the epoch and far in the past: the proleptic calendar QDate uses too.
    EXPECT_EQ(FwFormat::formatDate(QDateTime(QDate(1969, 12, 31), QTime(22, 0)), FwFormat::kYMMMd), "Dec 31, 1969");
    // A formatter that changes to the Julian calendar before October 1582 would print Jun 5 for
    // this day.
    EXPECT_EQ(FwFormat::formatDate(QDateTime(QDate(1500, 6, 15), QTime(12, 0)), FwFormat::kYMMMd), "Jun 15, 1500");
}

TEST_F(FwFormatTest, compactNumbers) {
    // English shortens by thousands, Chinese by ten thousands. So 1200 becomes 1.2K but stays 1200
    // in Chinese, and 12000 becomes 12K or 1.2万. The sign is kept.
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
        FwFormat::setDefaultLocale(locale);
        EXPECT_EQ(FwFormat::compactNumber(value), QString::fromUtf8(expected)) << locale << " " << value;
    }
}

TEST_F(FwFormatTest, pluralCategories) {
    // In English only exactly 1 is "one"; 0 and 1.5 are "other". Chinese has the single category
    // "other", even for 1.
    const std::tuple<const char*, double, const char*> cases[] = {
        {"en", 0, "other"},   {"en", 1, "one"},        {"en", 2, "other"},
        {"en", 1.5, "other"}, {"zh_Hans", 1, "other"}, {"zh_Hant", 1, "other"},
    };
    for (const auto& [locale, count, expected] : cases) {
        FwFormat::setDefaultLocale(locale);
        EXPECT_EQ(FwFormat::pluralCategory(count), expected) << locale << " " << count;
    }
    FwFormat::setDefaultLocale("en");
    EXPECT_EQ(FwFormat::selectPlural(1, "1 minute", "1 minutes"), "1 minute");
    // selectPlural returns one of the given texts, chosen by the category of the number, so 0
    // takes the second.
    EXPECT_EQ(FwFormat::selectPlural(0, "0 minute", "0 minutes"), "0 minutes");
}

TEST_F(FwFormatTest, concurrentUseGivesConsistentTexts) {
    FwFormat::setDefaultLocale("en");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop variable changes while threads run; the shared
        // counter is atomic because several threads may raise it.
        threads.emplace_back([&wrong, t] {
            // Each thread has its own day, 86400000 ms apart, so a text mixed up between threads
            // shows as a mismatch. Thread 3 expects Mar 8.
            const qint64 ms = winterMs() + qint64(t) * 86400000;
            const QString expected = QStringLiteral("Mar %1, 2024").arg(5 + t);
            for (int i = 0; i < 300; ++i)
                if (FwFormat::formatDate(ms, FwFormat::kYMMMd) != expected)
                    ++wrong;
        });
    }
    // The threads refer to a local counter, so they must end before it is read or goes out of
    // scope.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
