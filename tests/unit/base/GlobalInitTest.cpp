/*
 * Checks that start-up brings up log, preferences and settings, and that a failing step is
 * reported once. The second test runs each start function inside a try block and hands whatever it
 * throws to logUncaught(), as a program's main function would. It then reads the log to see that
 * the error forms a single line with reason and stack.
 */
#include "core/app/GlobalInit.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/i18n/SettingsController.h"
#include "support/TestHome.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace orbit;
using orbit::test::TestHome;

namespace {

// Keeps only lines with both the error level and the given tag; the colon after the tag rules out
// longer tags that start the same.
QStringList errorLines(const TestHome& home, const QString& tag) {
    QStringList out;
    for (const QString& line : home.logText().split('\n'))
        if (line.contains(QStringLiteral(" (E) ") + tag + QStringLiteral(" : ")))
            out << line;
    return out;
}

} // namespace

TEST(GlobalInit, bringsUpTheServicesInOrder) {
    TestHome home(false);
    ASSERT_FALSE(SharedPrefs::isInitialized());
    globalInit();
    EXPECT_TRUE(Log::isOpen());
    EXPECT_TRUE(SharedPrefs::isInitialized());
    EXPECT_TRUE(SettingsController::isInitialized());
    // A fresh installation follows the system theme and speaks simplified Chinese.
    EXPECT_EQ(SettingsController::getInstance().themeMode(), SettingsController::ThemeMode::System);
    EXPECT_EQ(SettingsController::getInstance().localeName(), "zh_Hans");
}

TEST(GlobalInit, failingStepLeavesExactlyOneMainErrorLine) {
    struct Case {
        const char* name;
        std::function<void()> start;
        const char* reason;
    };
    const Case cases[] = {
        // A step after the services that throws, as the start-up sequence catches it.
        {"step",
         [] {
             globalInit();
             throw std::runtime_error("the scheduler could not start");
         },
         "std::runtime_error: the scheduler could not start"},
        // The settings step run without the preferences it needs.
        {"order",
         [] {
             // Skips SharedPrefs on purpose, so the settings step must throw rather than run with
             // missing preferences.
             Log::initialize();
             SettingsController::initialize();
         },
         "std::logic_error: SharedPrefs.initialize() is NOT called beforehand."},
        {"non-standard", [] { throw 42; }, "int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home(false);
        // The log has to be open before the step runs, or a failure in the step would leave no
        // line to check.
        Log::initialize();
        bool uiStarted = false;
        try {
            c.start();
            uiStarted = true;
        } catch (...) {
            // Must be called inside the handler: outside it std::current_exception() returns null.
            logUncaught(std::current_exception());
        }
        EXPECT_FALSE(uiStarted);
        const QStringList lines = errorLines(home, "main");
        ASSERT_EQ(lines.size(), 1);
        // Takes everything after the first separator, so the message stays whole even if the same
        // text occurs again in the stack.
        const QString message = lines[0].section(QStringLiteral(" (E) main : "), 1);
        EXPECT_TRUE(message.startsWith(QStringLiteral("error = ") + c.reason + ", stack = ")) << message.toStdString();
        EXPECT_GT(message.section(", stack = ", 1).size(), 0);
        // The whole entry, stack included, is one line of the file.
        static const QRegularExpression entryStart(QStringLiteral(R"(^\d{4}-\d{2}-\d{2} \d{2}:)"));
        // A stack written with line breaks would leave lines without a leading date, and those
        // would fail here.
        for (const QString& line : home.logText().split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(entryStart.match(line).hasMatch()) << line.toStdString();
    }
}
