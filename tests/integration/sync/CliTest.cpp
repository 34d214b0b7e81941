// orbit-cli as people and scripts run it against the real reference server: the password from the
// terminal without echo or from standard input, never from the command line; the question about
// another account's data; a synchronisation that cannot reach the server; search.
#include "Devices.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

using namespace orbit::reliability;

namespace {

// Used for each account made here; the wrong-password check relies on it differing from 000000.
constexpr const char* kPassword = "531642";

// What one run left behind. The status stays -1 when the program did not start, and is -1 as well
// when it crashed.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// The server is shared by the whole suite, while each test gets its own empty home directory and
// so begins as a computer without an account or data. Accounts outlive a test on the server, which
// is why each test makes new ones.
class Cli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<TestServer>();
        ASSERT_TRUE(server_->running());
        server_->useFromClient();
    }
    static void TearDownTestSuite() {
        DeviceSwitch::deactivate();
        server_.reset();
    }

    // These go before the command's own arguments. The shared --home is what links the separate
    // processes of one test: a login in one run is still there for the next.
    QStringList common() const {
        return {QStringLiteral("--home"),        home.path(),
                QStringLiteral("--server"),      server_->serviceUrl(),
                QStringLiteral("--pinned-cert"), QString::fromStdString(server_->process().certFile().string())};
    }
    // Chooses the file secret store for programs started through QProcess; the terminal test,
    // which forks by itself, sets the same variable in the child.
    static QProcessEnvironment environment() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORBIT_SECRET_STORE"), QStringLiteral("file"));
        return env;
    }
    // orbit-cli with pipes for its standard streams; `input` is written to its standard input.
    CliRun cli(const QStringList& args, const QByteArray& input = QByteArray()) const {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(ORBIT_CLI_PATH), common() + args);
        CliRun run;
        if (!process.waitForStarted(10000))
            return run;
        process.write(input);
        // Closing the channel gives the program an end of input. Without it, a run that reads its
        // standard input would wait for more until the time limit.
        process.closeWriteChannel();
        process.waitForFinished(60000);
        // An exit code means something only after a normal exit, so a crash is reported as -1 and
        // cannot pass for one of the expected codes.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }
    // Asks the program itself, in a new process, so it sees what was stored and not what an
    // earlier run held in memory. Output that is not JSON gives an empty object, in which loggedIn
    // reads as false and the plan count as 0.
    QJsonObject status() const {
        return QJsonDocument::fromJson(cli({QStringLiteral("status")}).out.toUtf8()).object();
    }
    // An account made on the server by a device of its own.
    static std::string freshAccount(const char* what) {
        static int counter = 0;
        const std::string email = std::string(what) + std::to_string(++counter) + "x" +
                                  std::to_string(QDateTime::currentMSecsSinceEpoch() % 1000000) + "@cli.test";
        // The sign-up happens on a separate device, so the test's home directory knows nothing of
        // the account until the program logs in.
        Device maker(QStringLiteral("maker"));
        DeviceSwitch::activate(maker);
        const bool made = !server_->signUpActive(email, kPassword).empty();
        DeviceSwitch::deactivate();
        // An empty string reports a failed sign-up; callers assert on it before going on.
        return made ? email : std::string();
    }
    static qint64 planRows(const QJsonObject& status) {
        return status[QStringLiteral("tables")].toObject()[QStringLiteral("Plans")].toInteger();
    }

    static std::unique_ptr<TestServer> server_;
    QTemporaryDir home;
};

std::unique_ptr<TestServer> Cli::server_;

TEST_F(Cli, ThePasswordOnTheCommandLineIsRefused) {
    const std::string email = freshAccount("argv");
    ASSERT_FALSE(email.empty());
    const CliRun run = cli({QStringLiteral("login"), QString::fromStdString(email), QString::fromLatin1(kPassword)});
    // Across these tests 2 is the exit status of a command refused as given, and 1 that of an
    // operation that was tried and failed.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--password-stdin"))) << run.err.toStdString();
    EXPECT_FALSE(status()[QStringLiteral("loggedIn")].toBool());
}

TEST_F(Cli, ScriptsGiveThePasswordOnStandardInput) {
    const std::string email = freshAccount("stdin");
    ASSERT_FALSE(email.empty());
    // Without a terminal and without the option there is nobody to ask.
    CliRun run = cli({QStringLiteral("login"), QString::fromStdString(email)}, QByteArray(kPassword) + '\n');
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no terminal"))) << run.err.toStdString();
    EXPECT_FALSE(status()[QStringLiteral("loggedIn")].toBool());

    // The line ends in CR LF this time. Both characters have to be removed, or the CR would count
    // as part of the password and the login would fail.
    run = cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(email)},
              QByteArray(kPassword) + "\r\n");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Logged in as"))) << run.out.toStdString();
    EXPECT_TRUE(status()[QStringLiteral("loggedIn")].toBool());

    cli({QStringLiteral("logout")});
    run = cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(email)},
              QByteArray("000000\n"));
    // The wrong password was really tried, hence 1 and a message with the result code, unlike the
    // refusals with 2 around it.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("login failed: 1"))) << run.err.toStdString();
    // Nothing given at all.
    run = cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(email)});
    // With no input at all there is no password to try, so the command is refused instead of
    // failing as a login.
    EXPECT_EQ(run.status, 2);
}

// A person at a terminal: asked for the password, which is not echoed.
TEST_F(Cli, APersonTypesThePasswordOnTheTerminalWithoutEcho) {
    const std::string email = freshAccount("tty");
    ASSERT_FALSE(email.empty());
    // Built before the fork and left alone afterwards, because argv in the child points into these
    // strings.
    std::vector<std::string> args{ORBIT_CLI_PATH};
    for (const QString& arg : common() + QStringList{QStringLiteral("login"), QString::fromStdString(email)})
        args.push_back(arg.toStdString());
    int terminal = -1;
    // The child gets a pseudo-terminal as its standard streams and this process holds the other
    // end. With the pipes of cli() the program would answer "no terminal" instead of asking.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("ORBIT_SECRET_STORE", "file", 1);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the child without running the test program's
        // exit handlers or going on with the test; the 127 then fails the status check below.
        _exit(127);
    }
    // Everything the terminal shows, until `until` appears or the program has ended.
    std::string shown;
    // Adds to what was read before, so a text that has already appeared returns at once. It gives
    // up after 60 seconds, and the caller then checks what was shown.
    const auto readUntil = [&](const std::string& until) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (shown.find(until) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{terminal, POLLIN, 0};
            // The short wait lets the loop look at the deadline again even when the program prints
            // nothing.
            if (poll(&wait, 1, 200) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            // On Linux, reading from a terminal whose program has ended gives an error and not a
            // plain end of file, so both count as the end.
            if (n <= 0)
                break;
            shown.append(buffer, std::size_t(n));
        }
    };
    // The password is typed only after the prompt. Written while the echo is still on, it would be
    // shown by the terminal itself and fail the last check.
    readUntil("Password: ");
    ASSERT_NE(shown.find("Password: "), std::string::npos) << shown;
    const std::string typed = std::string(kPassword) + "\n";
    ASSERT_EQ(write(terminal, typed.data(), typed.size()), ssize_t(typed.size()));
    readUntil("Operation successful");
    int waitStatus = 0;
    waitpid(pid, &waitStatus, 0);
    // Closed only after the program has ended: closing this end earlier hangs up the terminal and
    // could kill the program with a signal.
    close(terminal);
    EXPECT_TRUE(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) << shown;
    EXPECT_NE(shown.find("Logged in as"), std::string::npos) << shown;
    // The text holds everything read from the terminal, so an echo before or after the prompt
    // would be found.
    EXPECT_EQ(shown.find(kPassword), std::string::npos) << "the password was echoed: " << shown;
}

// The computer holds account X's plan; logging in as Y needs an answer about it, given before any
// password is asked for.
TEST_F(Cli, AnotherAccountsDataNeedAnAnswer) {
    const std::string x = freshAccount("x"), y = freshAccount("y");
    ASSERT_FALSE(x.empty() || y.empty());
    ASSERT_EQ(cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(x)},
                  QByteArray(kPassword) + '\n')
                  .status,
              0);
    ASSERT_EQ(cli({QStringLiteral("generate"), QStringLiteral("--records"), QStringLiteral("30")}).status, 0);
    ASSERT_EQ(cli({QStringLiteral("sync")}).status, 0);
    // Makes sure there is something to lose; otherwise the count of 0 after the erasure would
    // prove nothing.
    ASSERT_GT(planRows(status()), 0);
    ASSERT_EQ(cli({QStringLiteral("logout")}).status, 0);

    CliRun run = cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(y)},
                     QByteArray(kPassword) + '\n');
    EXPECT_EQ(run.status, 2);
    // The refusal has to name the account whose data is at stake and the option that settles it.
    EXPECT_TRUE(run.err.contains(QString::fromStdString(x)) && run.err.contains(QStringLiteral("--erase-local-data")))
        << run.err.toStdString();
    EXPECT_FALSE(status()[QStringLiteral("loggedIn")].toBool());

    run = cli({QStringLiteral("login"), QStringLiteral("--keep-local-data"), QStringLiteral("--erase-local-data"),
               QStringLiteral("--password-stdin"), QString::fromStdString(y)},
              QByteArray(kPassword) + '\n');
    // The two options contradict each other, so the command is refused and neither wins silently.
    EXPECT_EQ(run.status, 2);

    run = cli({QStringLiteral("login"), QStringLiteral("--erase-local-data"), QStringLiteral("--password-stdin"),
               QString::fromStdString(y)},
              QByteArray(kPassword) + '\n');
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject after = status();
    EXPECT_TRUE(after[QStringLiteral("loggedIn")].toBool());
    EXPECT_EQ(planRows(after), 0) << "Y has no plans; X's are gone from this computer";
    // Logging in as Y again asks nothing.
    cli({QStringLiteral("logout")});
    // No option is needed this time: after the erasure the data on this computer is Y's own.
    run = cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(y)},
              QByteArray(kPassword) + '\n');
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
}

TEST_F(Cli, ASyncWithoutTheServerFailsWithTheRealError) {
    // A server of its own, so that stopping it leaves the suite's shared server to the other
    // tests.
    auto gone = std::make_unique<TestServer>();
    ASSERT_TRUE(gone->running());
    // The steps of freshAccount() are repeated here because that helper signs up on the shared
    // server.
    Device maker(QStringLiteral("maker"));
    DeviceSwitch::activate(maker);
    gone->useFromClient();
    const std::string email = "gone" + std::to_string(QDateTime::currentMSecsSinceEpoch() % 1000000) + "@cli.test";
    ASSERT_FALSE(gone->signUpActive(email, kPassword).empty());
    DeviceSwitch::deactivate();
    // Points the client inside this process back at the shared server for the sign-ups of later
    // tests.
    server_->useFromClient();
    // The same options as common(), but with this server's address and certificate, which is also
    // why cli() cannot be used below.
    QStringList args{QStringLiteral("--home"),        home.path(),
                     QStringLiteral("--server"),      gone->serviceUrl(),
                     QStringLiteral("--pinned-cert"), QString::fromStdString(gone->process().certFile().string())};
    QProcess login;
    login.setProcessEnvironment(environment());
    login.start(
        QStringLiteral(ORBIT_CLI_PATH),
        args + QStringList{QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(email)});
    ASSERT_TRUE(login.waitForStarted(10000));
    login.write(QByteArray(kPassword) + '\n');
    login.closeWriteChannel();
    ASSERT_TRUE(login.waitForFinished(60000));
    ASSERT_EQ(login.exitCode(), 0) << login.readAllStandardError().toStdString();
    // Stopped only after the login, so the sync has a valid session and the missing connection is
    // the one thing that can fail.
    gone.reset();

    QProcess sync;
    sync.setProcessEnvironment(environment());
    sync.start(QStringLiteral(ORBIT_CLI_PATH), args + QStringList{QStringLiteral("sync")});
    ASSERT_TRUE(sync.waitForFinished(60000));
    EXPECT_EQ(sync.exitCode(), 1);
    const QString err = QString::fromUtf8(sync.readAllStandardError());
    // The result code reaches the user together with its text, and the success message must not
    // appear beside it.
    EXPECT_TRUE(err.contains(QStringLiteral("sync failed: -1000 Communication failure"))) << err.toStdString();
    EXPECT_FALSE(QString::fromUtf8(sync.readAllStandardOutput()).contains(QStringLiteral("Operation successful")));
}

// search prints one result a line: kind, id, title and snippet separated by tabs, the matches bracketed,
// grouped by kind; what the person typed is text, never query syntax.
TEST_F(Cli, SearchPrintsOneResultPerLine) {
    const CliRun generated = cli({QStringLiteral("generate"), QStringLiteral("--records"), QStringLiteral("300")});
    ASSERT_EQ(generated.status, 0) << generated.err.toStdString();
    {
        // What a command wrote is in the search index when it exits: the program finds nothing left to take.
        SQLite::Database db(QDir(home.path()).filePath(QStringLiteral("orbit_database_2.sqlite")).toStdString(),
                            SQLite::OPEN_READONLY);
        EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM orbit_search_pending").getInt64(), 0);
        // The empty pending table alone would also fit an index that was never filled; one entry
        // for each of the 300 records shows that the work was done.
        EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM orbit_search_entries").getInt64(), 300);
    }

    // The order matters: a kind's position here is its rank in the output. After a card (5) a
    // label (9) may follow, but a plan (0) fails the grouping check.
    const QStringList kinds{"plan", "task",      "category", "kanban",  "list",
                            "card", "checklist", "item",     "comment", "label"};
    for (const QString& query : {QStringLiteral("review"), QStringLiteral("HAPT"), QStringLiteral("ga")}) {
        SCOPED_TRACE(query.toStdString());
        const CliRun run = cli({QStringLiteral("search"), query});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        // Skipping empty parts drops the one after the final line break, which would fail the
        // field count.
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        qsizetype lastKind = 0;
        for (const QString& line : lines) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            ASSERT_EQ(fields.size(), 4) << line.toStdString();
            const qsizetype kind = kinds.indexOf(fields[0]);
            ASSERT_GE(kind, 0) << line.toStdString();
            EXPECT_GE(kind, lastKind) << "grouped by kind: " << line.toStdString();
            lastKind = kind;
            bool isNumber = false;
            // Text that is not a number converts to 0, so it fails here as well as in the next
            // check.
            EXPECT_GT(fields[1].toLongLong(&isNumber), 0);
            EXPECT_TRUE(isNumber) << line.toStdString();
            // The match may be in the title or the snippet, so both are searched together. The
            // brackets must enclose just what was typed, in either case: for "ga" that is [ga],
            // not the whole word around it.
            EXPECT_TRUE(
                (fields[2] + fields[3]).contains(QLatin1Char('[') + query + QLatin1Char(']'), Qt::CaseInsensitive))
                << line.toStdString();
        }
    }

    // Each of these has a meaning in full-text query syntax. "NEAR(review" is the telling one:
    // "review" alone has results above, so the empty output shows that the input was taken
    // literally. Finding nothing is still a success.
    for (const QString& syntax : {QStringLiteral("\"AND\""), QStringLiteral("NEAR(review"), QStringLiteral("*")}) {
        const CliRun run = cli({QStringLiteral("search"), syntax});
        EXPECT_EQ(run.status, 0) << syntax.toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << syntax.toStdString() << ": " << run.out.toStdString();
    }
    const CliRun empty = cli({QStringLiteral("search"), QStringLiteral("  ")});
    // Blanks alone are refused as a command without a query, unlike a search that merely finds
    // nothing and exits with 0.
    EXPECT_EQ(empty.status, 2);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("nothing to search for"))) << empty.err.toStdString();
}

} // namespace
