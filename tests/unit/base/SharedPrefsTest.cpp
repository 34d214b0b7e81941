/*
 * Drives the process-wide preferences store against real files, each test in a folder of its own
 * supplied by TestHome. Values go in through the setters or as raw text written to
 * orbit_prefs.ini, and come back through the getters after restart() has loaded the store again. A
 * raw write needs that restart() before the read, and a store fetched before it is fetched anew
 * with SharedPrefs::instance(). The login token takes a path of its own, to orbit_secrets.json,
 * and its setter hands back a result that has to be waited for.
 */
#include "core/base/SharedPrefs.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <functional>
#include <thread>
#include <vector>

using orbit::SharedPrefs;
using orbit::test::TestHome;

namespace {

// A file that cannot be opened reads as empty, the same as a file without content, so a check that
// some text is absent also passes when the file is missing.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT here leaves this helper but not the calling test. The QFile destructor closes
// the file on return, so the bytes are written out before the caller restarts the store.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Checks every getter against the value a fresh store gives.
void expectDefaults(const SharedPrefs& prefs) {
    EXPECT_EQ(prefs.getLoginToken(), "");
    EXPECT_EQ(prefs.getUid(), "");
    EXPECT_EQ(prefs.getPrimaryUid(), "");
    EXPECT_EQ(prefs.getUserName(), "");
    EXPECT_EQ(prefs.getSyncPoint(), 0);
    EXPECT_EQ(prefs.getInstallTime(), 0);
    EXPECT_FALSE(prefs.isTermsAgreed());
    EXPECT_EQ(prefs.getLastUsedAlarmId(), 0);
    EXPECT_EQ(prefs.getLastAutoScheduleAlarmTime(), 0);
    EXPECT_EQ(prefs.getSyncPoints(), SharedPrefs::kDefaultSyncPoints);
}

// Loads the preferences of `home` from a copy in a new folder. Qt keeps the parsed contents of a
// settings file it wrote itself, so only a file under another name proves what the text holds.
template <class Check> void inCopyOf(TestHome& home, Check check) {
    {
        // The copy is made without initialising the store, so that the files are in place before
        // restart() loads them. The inner block destroys the copy before `home` takes the store
        // over again.
        TestHome copy(false);
        // The result of the copy is not checked: a home that has no secrets file yet simply gives
        // a copy without one.
        for (const char* name : {"orbit_prefs.ini", "orbit_secrets.json"})
            QFile::copy(home.file(name), copy.file(name));
        copy.restart();
        check(SharedPrefs::instance());
    }
    // The store is shared by the whole process and was last loaded from the copy, so it has to be
    // pointed back at `home` before the caller goes on writing.
    home.restart();
}

} // namespace

TEST(SharedPrefs, refusesUseBeforeInitialize) {
    TestHome home(false);
    try {
        // An exception of another type is not caught below and fails the test as well, so the type
        // is checked along with the text.
        SharedPrefs::instance();
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "SharedPrefs.initialize() is NOT called beforehand.");
    }
}

TEST(SharedPrefs, freshStoreGivesTheDefaults) {
    TestHome home;
    expectDefaults(SharedPrefs::instance());
    // The default synchronisation points: eleven tables, in this order, all at 0.
    const auto points = nlohmann::ordered_json::parse(SharedPrefs::instance().getSyncPoints().toStdString());
    // ordered_json keeps the keys in the order of the text, so comparing the names in sequence
    // checks their order too; nlohmann::json would sort them by name.
    std::vector<std::string> names;
    for (const auto& [name, value] : points.items()) {
        names.push_back(name);
        EXPECT_EQ(value, 0);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Deletion", "PlanCategory", "Plan", "PlanTask", "KbKanban", "KbList",
                                               "KbCard", "KbChecklist", "KbChecklistItem", "KbComment", "KbLabel"}));
    // An empty text reads as the default too.
    SharedPrefs::instance().setSyncPoints("");
    EXPECT_EQ(SharedPrefs::instance().getSyncPoints(), SharedPrefs::kDefaultSyncPoints);
}

TEST(SharedPrefs, wrongTypedValuesReadAsDefault) {
    TestHome home;
    // A damaged or hand-edited file: a list where a text belongs, texts where numbers and flags belong.
    writeFile(home.file("orbit_prefs.ini"), "[General]\n"
                                            "Uid=a, b\n"
                                            "PrimaryUid=x, y, z\n"
                                            "installTime=12abc\n"
                                            "syncPoint=\"\"\n"
                                            "termsAgreed=1\n"
                                            "lastUsedAlarmId=3.5\n"
                                            "lastAutoScheduleAlarmTime=yes\n"
                                            "syncPoints=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n");
    home.restart();
    expectDefaults(SharedPrefs::instance());
    // One logged error is enough here; the check does not ask for one per damaged key.
    EXPECT_TRUE(home.logText().contains(" (E) SharedPrefs : "));
}

TEST(SharedPrefs, valuesSurviveARestartUnchanged) {
    TestHome home;
    // Texts that INI files treat specially: commas (read back as lists), quotes, backslashes, "@",
    // semicolons, equals signs, surrounding spaces, line breaks and non-Latin letters.
    const QString syncPoints =
        QStringLiteral(R"({"Deletion":1700000000123,"PlanCategory":0,"Plan":5,"PlanTask":0,"KbKanban":0,"KbList":0,)"
                       R"("KbCard":0,"KbChecklist":0,"KbChecklistItem":0,"KbComment":0,"KbLabel":9})");
    const QString texts[] = {
        "a,b",
        " \"quoted\", and 'single' ",
        R"(back\slash\\)",
        "@Variant(0)",
        "@@",
        "semi;colon = x",
        "line\nbreak\ttab",
        QString::fromUtf8("张三 李四"),
        "  padded  ",
        "#not a comment",
    };
    // This reference serves only the writes before the loop. inCopyOf restarts the store, so the
    // loop asks for the instance again on each round.
    SharedPrefs& prefs = SharedPrefs::instance();
    ASSERT_TRUE(prefs.setSyncPoints(syncPoints));
    ASSERT_TRUE(prefs.setInstallTime(1700000000123));
    ASSERT_TRUE(prefs.setTermsAgreed(true));
    ASSERT_TRUE(prefs.setLastUsedAlarmId(42));
    ASSERT_TRUE(prefs.setLastAutoScheduleAlarmTime(-5));
    // result() waits for the token to be stored, which has to happen before the files are copied
    // below.
    ASSERT_TRUE(prefs.setLoginToken("tok").result());

    for (const QString& text : texts) {
        ASSERT_TRUE(SharedPrefs::instance().setUid(text));
        // Doubling the text puts its special characters in the middle as well as at the ends:
        // "a,b" becomes "a,ba,b", and "  padded  " gets a run of four spaces inside.
        ASSERT_TRUE(SharedPrefs::instance().setUserName(text + text));
        inCopyOf(home, [&](const SharedPrefs& copy) {
            EXPECT_EQ(copy.getUid(), text);
            EXPECT_EQ(copy.getUserName(), text + text);
        });
    }
    // These values were set before the loop, so they also show that rewriting the two names ten
    // times left the other keys alone. The token proves that the secrets file is read back from
    // the copy.
    inCopyOf(home, [&](const SharedPrefs& after) {
        EXPECT_EQ(after.getSyncPoints(), syncPoints);
        EXPECT_EQ(after.getInstallTime(), 1700000000123);
        EXPECT_TRUE(after.isTermsAgreed());
        EXPECT_EQ(after.getLastUsedAlarmId(), 42);
        EXPECT_EQ(after.getLastAutoScheduleAlarmTime(), -5);
        EXPECT_EQ(after.getLoginToken(), "tok");
        EXPECT_EQ(after.getSyncPoint(), 0);
    });
}

TEST(SharedPrefs, setSyncPointAlwaysStoresZero) {
    TestHome home;
    writeFile(home.file("orbit_prefs.ini"), "[General]\nsyncPoint=77\n");
    home.restart();
    // Reading 77 first shows that the hand-written value is really loaded, so the 0 further down
    // comes from the reset.
    EXPECT_EQ(SharedPrefs::instance().getSyncPoint(), 77);
    ASSERT_TRUE(SharedPrefs::instance().resetWatermark());
    home.restart();
    EXPECT_EQ(SharedPrefs::instance().getSyncPoint(), 0);
    // A missing key would read as 0 too; contains() tells a stored zero from a removed entry.
    EXPECT_TRUE(SharedPrefs::instance().contains("syncPoint"));
}

TEST(SharedPrefs, loginTokenStaysOutOfThePreferencesFile) {
    TestHome home;
    const QString token = QStringLiteral("tok-9f8e7d6c5b4a");
    ASSERT_TRUE(SharedPrefs::instance().setUid("u1"));
    ASSERT_TRUE(SharedPrefs::instance().setLoginToken(token).result());

    EXPECT_FALSE(readAll(SharedPrefs::instance().filePath()).contains(token.toUtf8()));
    const QString secrets = home.file("orbit_secrets.json");
    // The token must be found here, otherwise the checks for its absence elsewhere would prove
    // nothing.
    EXPECT_TRUE(readAll(secrets).contains(token.toUtf8()));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(secrets).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: 0600 lets the owner read and
    // write and gives group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // Nothing else in the folder holds it either (no temporary copy left behind).
    for (const QString& name : QDir(home.path()).entryList(QDir::Files)) {
        if (name != "orbit_secrets.json") {
            EXPECT_FALSE(readAll(home.file(name)).contains(token.toUtf8())) << name.toStdString();
        }
    }

    home.restart();
    EXPECT_EQ(SharedPrefs::instance().getLoginToken(), token);
    ASSERT_TRUE(SharedPrefs::instance().setLoginToken("").result());
    // Logged out, the entry is gone, not kept empty.
    EXPECT_FALSE(readAll(secrets).contains("LoginToken"));
    home.restart();
    EXPECT_EQ(SharedPrefs::instance().getLoginToken(), "");
}

TEST(SharedPrefs, refusedWriteIsReportedByTheResult) {
    TestHome home(false);
    // A folder where the preferences file should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(home.file("orbit_prefs.ini")));
    // The folder has to exist before this call, so that the store meets it from the start.
    // Initialising must still succeed; the refusal shows up in the setters' return values.
    SharedPrefs::initialize();
    EXPECT_FALSE(SharedPrefs::instance().setUid("u1"));
    EXPECT_FALSE(SharedPrefs::instance().setTermsAgreed(true));
}

TEST(SharedPrefs, incrementIntHandsOutEveryValueOnce) {
    TestHome home;
    constexpr int kThreads = 4;
    constexpr int kEach = 20;
    // The outer vector gets its full size before the threads start and each thread appends to its
    // own inner vector, so the collecting needs no lock and any clash lies in the counter itself.
    std::vector<std::vector<qint64>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&got, t] {
            for (int i = 0; i < kEach; ++i)
                got[t].push_back(SharedPrefs::instance().incrementInt("lastUsedAlarmId"));
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The set drops duplicates: 4 threads with 20 calls each leave 80 entries only if no number
    // was handed out twice.
    QSet<qint64> all;
    for (const auto& values : got)
        for (qint64 v : values)
            all.insert(v);
    EXPECT_EQ(all.size(), kThreads * kEach);
    // From 0, 80 increments of one end at 80; an update lost between two threads would leave less.
    // The restart below checks the same for the stored value.
    EXPECT_EQ(SharedPrefs::instance().getLastUsedAlarmId(), kThreads * kEach);
    home.restart();
    EXPECT_EQ(SharedPrefs::instance().getLastUsedAlarmId(), kThreads * kEach);
}
