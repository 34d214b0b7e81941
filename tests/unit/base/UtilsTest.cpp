/*
 * Checks the helpers for colours, checked casts and reminder times by comparing results with
 * worked values and, for colours and times, with rules that must hold for random input. The colour
 * and time helpers are called without any set-up. The cast test needs a TestHome, because a failed
 * cast shows itself both in the returned default and in one line of the log file, which is emptied
 * before each failing case.
 */
#include "core/base/Utils.h"
#include "core/base/Log.h"
#include "support/TestHome.h"

#include <QFile>
#include <QRandomGenerator>
#include <QVariantList>

#include <gtest/gtest.h>

#include <functional>

using orbit::Color;
using orbit::Log;
using orbit::Utils;
using orbit::test::TestHome;
using JsonValue = nlohmann::ordered_json;

TEST(UtilsColor, channelsAreTheFourBytes) {
    const Color c = Utils::getColorFromARGB(0x80FF4000);
    // Alpha is the top byte, followed by red, green and blue. Each is divided by 255, so 0x80
    // gives 128 / 255 and 0xFF gives exactly 1.
    EXPECT_DOUBLE_EQ(c.a, 128 / 255.0);
    EXPECT_DOUBLE_EQ(c.r, 1.0);
    EXPECT_DOUBLE_EQ(c.g, 64 / 255.0);
    EXPECT_DOUBLE_EQ(c.b, 0.0);
    // A sign-extended 32-bit value (as some stores hand it back) is the same colour.
    EXPECT_EQ(Utils::getColorFromARGB(qint64(qint32(0xFF112233u))), Utils::getColorFromARGB(0xFF112233));
    // The packed value is a positive 64-bit number, 4294967295 here, not -1. In the next case 0.5
    // × 255 = 127.5 is expected as 0x7F (127), not as 128.
    EXPECT_EQ(Utils::getARGBFromColor(Color{1.0, 1.0, 1.0, 1.0}), 0xFFFFFFFF);
    // Channels outside 0..1 are clamped rather than spilling into the neighbouring byte.
    EXPECT_EQ(Utils::getARGBFromColor(Color{1.5, -0.2, 0.5, 2.0}), 0xFF007FFF);
}

TEST(UtilsColor, packingRoundTripsEveryValue) {
    // Each byte position takes all 256 values (the others random), then random words.
    auto* random = QRandomGenerator::global();
    for (int shift = 0; shift < 32; shift += 8) {
        for (quint32 byte = 0; byte < 256; ++byte) {
            // The mask clears the byte under test so that the loop value can be put there: for
            // shift 8 it keeps 0xFFFF00FF.
            const quint32 others = random->generate() & ~(0xFFu << shift);
            // The shift binds tighter than the OR. The sum is an unsigned 32-bit word, so x is
            // never negative and can equal the packed result directly.
            const qint64 x = qint64(others | byte << shift);
            ASSERT_EQ(Utils::getARGBFromColor(Utils::getColorFromARGB(x)), x);
        }
    }
    for (int i = 0; i < 200000; ++i) {
        const qint64 x = random->generate();
        ASSERT_EQ(Utils::getARGBFromColor(Utils::getColorFromARGB(x)), x);
    }
    // Fixed edge values. 0x00FFFFFF shows that a fully transparent colour keeps its channels,
    // which would be lost if they were multiplied by alpha.
    for (qint64 x : {qint64(0), qint64(0xFFFFFFFF), qint64(0x73000000), qint64(0x00FFFFFF)})
        EXPECT_EQ(Utils::getARGBFromColor(Utils::getColorFromARGB(x)), x);
}

TEST(UtilsColor, contrastColor) {
    const qint64 white = 0xFFFFFFFF;
    const qint64 black = 0xFF000000;
    // The weights come to 0.299 for red, 0.578 for green and 0.114 for blue, 0.991 in all. The
    // greys 193 and 194 enclose the switch between 191.3 and 192.3. Yellow gives 76.2 + 135.8 +
    // 6.7 = 218.8 and takes black, blue gives 9.9 + 86.7 + 27.7 = 124.3 and takes white.
    const std::pair<qint64, qint64> cases[] = {
        {0xFF808080, white},                                           // weighted sum 126.8
        {0xFFFFFFFF, black}, {0xFF000000, white}, {0x32000000, black}, // alpha 50: too transparent to carry white text
        {0x33000000, white},                                           // alpha 51
        {0x73000000, white},                                           // the palettes' black at 45 %
        {0xFFC1C1C1, white},                                           // 193 × 0.991 = 191.3
        {0xFFC2C2C2, black},                                           // 194 × 0.991 = 192.3
        {0xFF91FF00, white}, // 190.7 with the green weight 0.578 (193.0 with 0.587)
        {0xFFFFEB3B, black}, // yellow
        {0xFF2196F3, white}, // blue
    };
    for (const auto& [background, expected] : cases)
        EXPECT_EQ(Utils::getARGBFromColor(Utils::getContrastColor(Utils::getColorFromARGB(background))), expected)
            << std::hex << background;
}

TEST(UtilsCast, returnsTheValueOrLogsAndReturnsTheDefault) {
    TestHome home;
    EXPECT_EQ(Utils::cast<qint64>(JsonValue(1700000000123), -1), 1700000000123);
    EXPECT_EQ(Utils::cast<int>(JsonValue(7), -1), 7);
    EXPECT_EQ(Utils::cast<QString>(JsonValue("abc"), "d"), "abc");
    EXPECT_EQ(Utils::cast<bool>(JsonValue(true), false), true);
    EXPECT_DOUBLE_EQ(Utils::cast<double>(JsonValue(2.5), 0.0), 2.5);
    // A JSON null is a proper value when JSON itself is asked for, so it comes back instead of the
    // default.
    EXPECT_EQ(Utils::cast<JsonValue>(JsonValue(nullptr), JsonValue(1)), JsonValue(nullptr));
    EXPECT_EQ(Utils::cast<qint64>(QVariant(qint64(5)), -1), 5);
    EXPECT_EQ(Utils::cast<qint64>(QVariant(int(6)), -1), 6);
    // A null QString held in a QVariant still counts as a string and reads as empty text; the
    // default is for values of the wrong type.
    EXPECT_EQ(Utils::cast<QString>(QVariant(QString()), "d"), "");
    // This must stay ahead of the failing cases: it shows that none of the successful casts logged
    // anything.
    EXPECT_TRUE(home.logText().isEmpty());

    // The cast is held as a function so that it runs inside the loop, after the log has been
    // emptied. Evaluated while the table is built, all the errors would land in one log.
    struct Failure {
        std::function<bool()> castGivesDefault;
        const char* error;
    };
    // Numbers are not converted between kinds: 1.5 is no int and the integer 2 is no double. An
    // integer too large for 32 bits, such as 2^40, gives the default instead of its low bits.
    const Failure failures[] = {
        {[] { return Utils::cast<qint64>(JsonValue("12"), -1) == -1; }, "type 'String' is not a subtype of type 'int'"},
        {[] { return Utils::cast<qint64>(JsonValue(nullptr), -2) == -2; },
         "type 'Null' is not a subtype of type 'int'"},
        {[] { return Utils::cast<qint64>(JsonValue(1.5), -3) == -3; }, "type 'double' is not a subtype of type 'int'"},
        {[] { return Utils::cast<int>(JsonValue(qint64(1) << 40), -4) == -4; },
         "type 'int' is not a subtype of type 'int32'"},
        {[] { return Utils::cast<QString>(JsonValue(5), "d") == "d"; }, "type 'int' is not a subtype of type 'String'"},
        {[] { return Utils::cast<QString>(JsonValue::array(), "d") == "d"; },
         "type 'List<dynamic>' is not a subtype of type 'String'"},
        {[] { return Utils::cast<bool>(JsonValue(1), true) == true; }, "type 'int' is not a subtype of type 'bool'"},
        {[] { return Utils::cast<double>(JsonValue(2), 0.5) == 0.5; }, "type 'int' is not a subtype of type 'double'"},
        {[] { return Utils::cast<qint64>(QVariant(), -5) == -5; }, "type 'Null' is not a subtype of type 'int'"},
        {[] { return Utils::cast<QString>(QVariant(3), "d") == "d"; }, "type 'int' is not a subtype of type 'String'"},
    };
    for (const Failure& f : failures) {
        // The log is closed before its file is removed and opened again afterwards, so each case
        // starts with an empty file and the count of one line below holds for that cast alone.
        Log::close();
        QFile::remove(home.file("orbit_log.txt"));
        Log::initialize();
        EXPECT_TRUE(f.castGivesDefault()) << f.error;
        const QString expected = QStringLiteral(" (E) Utils : cast() - failed with error = %1 in type cast\n")
                                     .arg(QString::fromUtf8(f.error));
        const QString log = home.logText();
        EXPECT_EQ(log.count('\n'), 1) << f.error;
        // Only the end of the line is compared, which leaves open what the log puts in front of
        // the level.
        EXPECT_TRUE(log.endsWith(expected)) << log.toStdString();
    }
}

TEST(UtilsAtFuture, nextHalfHourMark) {
    // Local times in Europe/Berlin (the test environment's zone).
    const auto local = [](int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
    };
    // The rule is to add 30 minutes, then go down to the half hour. 10:07 becomes 10:37 and then
    // 10:30; 10:30 becomes 11:00, so a time on a mark moves on; 10:29:59.999 becomes 10:59:59.999
    // and then 10:30.
    const std::pair<QDateTime, QDateTime> cases[] = {
        {local(2024, 3, 5, 10, 7), local(2024, 3, 5, 10, 30)},
        {local(2024, 3, 5, 10, 30), local(2024, 3, 5, 11, 0)},
        {local(2024, 3, 5, 10, 29, 59, 999), local(2024, 3, 5, 10, 30)},
        {local(2024, 3, 5, 10, 0, 0, 1), local(2024, 3, 5, 10, 30)},
        {local(2024, 3, 5, 23, 50), local(2024, 3, 6, 0, 0)},
        {local(2024, 12, 31, 23, 45, 30), local(2025, 1, 1, 0, 0)},
        {local(2024, 2, 28, 23, 31), local(2024, 2, 29, 0, 0)},
        // The spring-forward gap: 01:50 CET + 30 min is 03:20 CEST, whose mark is 03:00.
        {local(2024, 3, 31, 1, 50), local(2024, 3, 31, 3, 0)},
        {local(1969, 12, 31, 23, 59), local(1970, 1, 1, 0, 0)},
    };
    for (const auto& [input, expected] : cases) {
        const QDateTime result = Utils::atFuture(input);
        EXPECT_EQ(result, expected) << input.toString(Qt::ISODateWithMs).toStdString() << " -> "
                                    << result.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(result.timeSpec(), Qt::LocalTime);
    }
    // Whatever the input: later, on a half-hour mark, at most 30 minutes ahead, zero seconds.
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 2000; ++i) {
        const qint64 ms = random->bounded(qint64(4102444800000)); // 1970 .. 2100
        const QDateTime result = Utils::atFuture(QDateTime::fromMSecsSinceEpoch(ms));
        ASSERT_GT(result.toMSecsSinceEpoch(), ms);
        // The full 30 minutes are reached when the input is itself on a mark.
        ASSERT_LE(result.toMSecsSinceEpoch() - ms, 30 * 60 * 1000);
        // Marks can be tested on the epoch value because the zone's offsets from UTC are whole
        // hours in this range, so local half hours are also multiples of 1,800,000 ms.
        ASSERT_EQ(result.toMSecsSinceEpoch() % (30 * 60 * 1000), 0);
        ASSERT_EQ(result.time().second(), 0);
        ASSERT_EQ(result.time().minute() % 30, 0);
    }
}
