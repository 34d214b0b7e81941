/*
 * Tests the log from the format of a single line up to writing from several threads. Formatting
 * and masking are checked directly through static functions; the other tests write through
 * Log::i() and Log::e() and read the file back, mostly by matching kLinePattern. The log is one
 * global object that takes its folder from ORBIT_HOME when Log::initialize() runs. Tests that
 * prepare the file or the folder themselves therefore use TestHome(false) and initialize
 * afterwards.
 */
#include "core/base/Log.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

using orbit::Log;
using orbit::test::TestHome;

namespace {

// Interprets the fields in the local time zone, as the formatter does, so the expected text does
// not depend on the zone. The last argument is the part below a millisecond, 0 to 999: 123 ms and
// 456 µs end in 123456.
qint64 localMicros(int y, int mo, int d, int h, int mi, int s, int ms, int micros) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)).toMSecsSinceEpoch() * 1000 + micros;
}

// Splitting "a\nb\n" gives three pieces, the last one empty; dropping it makes the count equal the
// number of entries.
QStringList logLines(const TestHome& home) {
    QStringList lines = home.logText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Groups: 1 the optional microseconds, 2 the level, 3 the tag without spaces, 4 the message. The
// anchors make any leftover text fail the match.
const QRegularExpression
    kLinePattern(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}(\d{3})? \((I|E)\) (\S+) : (.*)$)"));

} // namespace

TEST(LogFormat, timestampLevelTagAndMessage) {
    struct Case {
        qint64 micros;
        bool error;
        QString expected;
    };
    // Both parts are padded to three digits: 5 ms and 40 µs give ".005040", and 0 ms with 1 µs
    // gives ".000001".
    const Case cases[] = {
        {localMicros(2024, 3, 5, 14, 7, 9, 123, 456), false, "2024-03-05 14:07:09.123456 (I) Sync : run() - starts"},
        // A zero microsecond part is left out, not written as "000".
        {localMicros(2024, 3, 5, 14, 7, 9, 123, 0), true, "2024-03-05 14:07:09.123 (E) Sync : run() - starts"},
        {localMicros(2024, 3, 5, 14, 7, 9, 0, 1), false, "2024-03-05 14:07:09.000001 (I) Sync : run() - starts"},
        {localMicros(2024, 3, 5, 14, 7, 9, 0, 0), false, "2024-03-05 14:07:09.000 (I) Sync : run() - starts"},
        // Local summer time (Europe/Berlin in the test environment) and a single-digit month.
        {localMicros(2024, 7, 1, 0, 0, 0, 5, 40), true, "2024-07-01 00:00:00.005040 (E) Sync : run() - starts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::formatLine(c.micros, c.error, "Sync", "run() - starts"), c.expected);
}

TEST(LogFile, writesOneUtf8LinePerEntry) {
    TestHome home;
    Log::i("AppDatabase", "onCreate() starts.");
    Log::e("Config", QString::fromUtf8("handleAccountData() - error => 用户"));
    const QStringList lines = logLines(home);
    ASSERT_EQ(lines.size(), 2);
    const auto first = kLinePattern.match(lines[0]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(first.captured(2), "I");
    EXPECT_EQ(first.captured(3), "AppDatabase");
    EXPECT_EQ(first.captured(4), "onCreate() starts.");
    const auto second = kLinePattern.match(lines[1]);
    ASSERT_TRUE(second.hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(second.captured(2), "E");
    EXPECT_EQ(second.captured(4), QString::fromUtf8("handleAccountData() - error => 用户"));
}

// A file is cut back to empty only when it is larger than the limit; otherwise lines are appended.
class LogSizeLimit : public ::testing::TestWithParam<std::pair<qint64, bool>> {};

TEST_P(LogSizeLimit, cutsBackOnlyAboveTheLimit) {
    const auto [size, cut] = GetParam();
    TestHome home(false);
    {
        // The block closes the file before the log opens it. Resizing fills it with zero bytes,
        // which cannot match the line pattern if they wrongly remain.
        QFile file(home.file("orbit_log.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
    }
    Log::initialize();
    ASSERT_TRUE(Log::isOpen());
    Log::i("main", "started");
    // What follows the kept part must be exactly the one new line.
    const qint64 kept = cut ? 0 : size;
    QFile file(home.file("orbit_log.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // QFile can seek past the end of a file, so a file that was cut by mistake has to be caught
    // here by its size.
    ASSERT_GE(file.size(), kept);
    ASSERT_TRUE(file.seek(kept));
    const QString tail = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(tail.endsWith('\n'));
    // For 10000001 bytes the tail is the whole file, and for 10000000 it starts behind the old
    // content. Either way exactly one line may follow.
    EXPECT_EQ(tail.count('\n'), 1);
    EXPECT_TRUE(kLinePattern.match(tail.chopped(1)).hasMatch()) << tail.toStdString();
}

// The values sit on both sides of the limit: 10000000 bytes are still kept, one more is cut.
INSTANTIATE_TEST_SUITE_P(Sizes, LogSizeLimit,
                         ::testing::Values(std::pair<qint64, bool>{0, false}, std::pair<qint64, bool>{9999999, false},
                                           std::pair<qint64, bool>{10000000, false},
                                           std::pair<qint64, bool>{10000001, true},
                                           std::pair<qint64, bool>{12000000, true}));

TEST(LogFile, unusableFolderDisablesLoggingSilently) {
    TestHome home(false);
    // The documents folder lies below a plain file, so it can never be created (not even by root);
    // and a folder in the place of the log file cannot be opened for writing.
    QFile blocker(home.file("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString belowFile = home.file("blocker/documents");
    const QString dirAsFile = home.file("dirhome");
    ASSERT_TRUE(QDir().mkpath(dirAsFile + "/orbit_log.txt"));

    for (const QString& folder : {belowFile, dirAsFile}) {
        // Log::initialize() is called again for each folder, and must leave the log closed without
        // throwing; later entries are simply dropped.
        qputenv("ORBIT_HOME", folder.toUtf8());
        EXPECT_NO_THROW(Log::initialize());
        EXPECT_FALSE(Log::isOpen()) << folder.toStdString();
        EXPECT_NO_THROW(Log::i("main", "lost"));
        EXPECT_NO_THROW(Log::e("main", "lost too"));
    }
    // The failed attempts must not have created the folder or replaced the directory that stands
    // in the log file's place.
    EXPECT_FALSE(QFileInfo::exists(belowFile));
    EXPECT_TRUE(QFileInfo(dirAsFile + "/orbit_log.txt").isDir());
}

TEST(LogMasking, hidesPasswordAndTokenValues) {
    // A masked value ends at "&", "#", the closing quote or the end of the text, and what follows
    // is preserved.
    const std::pair<QString, QString> cases[] = {
        {"login() - /api/login?email=a@b.c&pwd=s3cret&lang=en", "login() - /api/login?email=a@b.c&pwd=***&lang=en"},
        {"info() - /api/info?token=abc.DEF-123", "info() - /api/info?token=***"},
        {"post => ?uid=7&token=t0k#frag", "post => ?uid=7&token=***#frag"},
        {R"(answer => {"LoginToken":"abc","Uid":"7"})", R"(answer => {"LoginToken":"***","Uid":"7"})"},
        // Names that merely contain the words stay as they are.
        {"parse() - ?tokenizer=abc&pwdless=1", "parse() - ?tokenizer=abc&pwdless=1"},
        {"no secrets here", "no secrets here"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Log::maskSecrets(in), out);

    TestHome home;
    // Goes through the normal logging call to show that masking happens before the text reaches
    // the file.
    Log::i("FwHttpClient", "get() - /api/login?pwd=hunter2&token=abc");
    const QString text = home.logText();
    EXPECT_FALSE(text.contains("hunter2"));
    EXPECT_FALSE(text.contains("abc"));
    EXPECT_TRUE(text.contains("pwd=***&token=***"));
}

TEST(LogFile, linesOfSeveralThreadsNeverInterleave) {
    TestHome home;
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value, since the loop changes t while the threads are
        // running.
        threads.emplace_back([t] {
            // Long messages make a torn write visible as a mixed line.
            const QString message = QString(3000, QChar('a' + t));
            for (int i = 0; i < kLines; ++i)
                Log::i(QStringLiteral("T%1").arg(t), message);
        });
    }
    for (auto& thread : threads)
        thread.join();

    const QStringList lines = logLines(home);
    // 4 threads with 300 lines each must give exactly 1200 lines, so a lost, split or merged line
    // already shows in the total.
    ASSERT_EQ(lines.size(), kThreads * kLines);
    std::map<QString, int> perTag;
    for (const QString& line : lines) {
        const auto match = kLinePattern.match(line);
        ASSERT_TRUE(match.hasMatch());
        const QString tag = match.captured(3);
        // Recovers the expected letter from the tag: "T2" must carry 3000 times "c". A message
        // mixed with another thread's text fails the comparison.
        const QChar letter = QChar('a' + tag.mid(1).toInt());
        ASSERT_EQ(match.captured(4), QString(3000, letter));
        ++perTag[tag];
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(perTag[QStringLiteral("T%1").arg(t)], kLines);
}
