// orbit-cli: log in, synchronise, inspect and fill the local data without a window.
#include "cli/BackupCommands.h"
#include "cli/PasswordInput.h"
#include "cli/SampleDataGenerator.h"

#include "core/base/Log.h"
#include "core/base/Paths.h"
#include "core/base/SharedPrefs.h"
#include "core/base/Version.h"
#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"
#include "core/db/dao/DeletionDao.h"
#include "core/search/SearchIndex.h"
#include "core/search/SearchService.h"
#include "core/sync/AccountService.h"
#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncHelper.h"
#include "core/sync/SyncPoints.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>

using namespace orbit;

namespace {

// Printed together with BackupCommands::usage(), which covers the commands not listed here. A new
// command or option in this file needs its line in this text.
constexpr const char* kUsage = R"(usage: orbit-cli [--home DIR] [--server URL] [--pinned-cert FILE] COMMAND
       orbit-cli --version
  login [--password-stdin] [--keep-local-data | --erase-local-data] EMAIL
                           log in (store the account, reset the watermark, then one synchronisation);
                           the password is asked for on the terminal without echo, or read from the
                           first line of standard input with --password-stdin. When this computer holds
                           another account's data, say whether they go to EMAIL's account
                           (--keep-local-data) or are removed (--erase-local-data)
  sync                     one synchronisation run; prints the result code and its text
  status                   JSON: login state, uid, rows per table, the eleven sync points, pending deletions
  logout                   end the login (the local data stays)
  generate [--seed S] [--records N]
                           about N sample records (default 1000, seed 1) over all ten tables, stamped
                           as local changes; prints the count per table
  search QUERY...          the records whose texts hold every word of QUERY, grouped by kind, one per
                           line: kind, id, title and snippet, separated by tabs, the matches in [ ]
)";

// Returns the status it is given, so that a caller can report and leave in one statement. Status 1
// stands for work that failed, 2 for a command line or input the caller has to change.
int fail(const QString& message, int status = 1) {
    std::cerr << "orbit-cli: " << message.toStdString() << std::endl;
    return status;
}

// Trimmed because the text is put at the end of a one-line message.
QString codeText(int rc) {
    return HttpDefs::errorString(rc).trimmed();
}

// Waits for the run to end. On success the code and text go to standard output; on failure they go
// to standard error through fail().
int runSync() {
    const int rc = SyncHelper::instance().syncDataBlocking();
    if (rc != 0)
        return fail(QStringLiteral("sync failed: %1 %2").arg(rc).arg(codeText(rc)));
    std::cout << rc << " " << codeText(rc).toStdString() << std::endl;
    return 0;
}

// What the command line of login asked for. The password is not part of it, since runLogin reads
// that later.
struct LoginRequest {
    QString email;
    bool passwordFromStandardInput = false;
    // Stays empty when neither flag was given, which runLogin must be able to tell from either
    // choice.
    std::optional<AccountService::OtherAccountData> otherData;
};

// login [--password-stdin] [--keep-local-data | --erase-local-data] EMAIL
std::optional<LoginRequest> parseLogin(const QStringList& args, QString& error) {
    LoginRequest request;
    QStringList positional;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--password-stdin"))
            request.passwordFromStandardInput = true;
        else if (arg == QLatin1String("--keep-local-data") || arg == QLatin1String("--erase-local-data")) {
            const auto choice = arg == QLatin1String("--keep-local-data") ? AccountService::OtherAccountData::upload
                                                                          : AccountService::OtherAccountData::erase;
            // Giving the same flag twice is accepted; only two different choices are an error.
            if (request.otherData && *request.otherData != choice) {
                error = QStringLiteral("login: --keep-local-data and --erase-local-data exclude each other");
                return std::nullopt;
            }
            request.otherData = choice;
        } else if (arg.startsWith(QLatin1String("--"))) {
            // Anything that starts with two dashes is taken as an option, wherever it stands, so a
            // mistyped flag is not mistaken for the address.
            error = QStringLiteral("login: unknown option ") + arg;
            return std::nullopt;
        } else {
            positional << arg;
        }
    }
    // Two plain arguments most likely mean EMAIL PASSWORD, so this case gets its own explanation.
    // None, or three and more, fall to the general message below.
    if (positional.size() == 2) {
        error = QStringLiteral("login: the password is not taken from the command line, where other users can read "
                               "it; type it when asked, or give it on standard input with --password-stdin");
        return std::nullopt;
    }
    if (positional.size() != 1) {
        error = QStringLiteral("login needs the e-mail address");
        return std::nullopt;
    }
    request.email = positional.first();
    return request;
}

// Checks everything that can be checked without the password first, then reads it, logs in and
// reports the first synchronisation. Status 2 means nothing was attempted; status 1 means the
// login or the synchronisation after it failed.
int runLogin(const QStringList& args) {
    QString error;
    const std::optional<LoginRequest> request = parseLogin(args, error);
    if (!request)
        return fail(error, 2);
    // Asked before the password, so a script learns it at once and a person types nothing in vain.
    const QString otherAccount = AccountService::otherAccountHoldingData(request->email);
    if (!otherAccount.isEmpty() && !request->otherData)
        return fail(QStringLiteral("this computer holds the data of %1: add --keep-local-data to add them to %2's "
                                   "account, or --erase-local-data to remove them and start with %2's data")
                        .arg(otherAccount, request->email),
                    2);
    // Tested here although fromTerminal tests it too: that call returns none both for a missing
    // terminal and for input that ends, and only this check can tell the user which it was.
    if (!request->passwordFromStandardInput && !PasswordInput::hasTerminal())
        return fail(QStringLiteral("login: no terminal to ask for the password; give it on standard input with "
                                   "--password-stdin"),
                    2);
    const std::optional<QString> password = request->passwordFromStandardInput
                                                ? PasswordInput::fromStandardInput()
                                                : PasswordInput::fromTerminal(QStringLiteral("Password: "));
    // An empty line counts the same as input that ended before any line.
    if (!password || password->isEmpty())
        return fail(QStringLiteral("login: no password given"), 2);
    // The fallback to upload is reached only when no other account's data was found, because a
    // missing choice has otherwise returned above.
    const AccountService::Outcome outcome = AccountService::login(
        request->email, *password, request->otherData.value_or(AccountService::OtherAccountData::upload));
    if (outcome.rc != 0)
        return fail(QStringLiteral("login failed: %1 %2").arg(outcome.rc).arg(codeText(outcome.rc)));
    // A zero code alone is not enough: the login counts only once the account has been stored.
    if (!outcome.stored)
        return fail(QStringLiteral("login failed: Login is not successful. Please try later."));
    std::cout << "Logged in as " << AccountService::account().uid.toStdString() << std::endl;
    // The login itself stands at this point and has been announced, yet the status is 1. After
    // such a failure it is enough to run sync.
    if (outcome.syncResult != 0)
        return fail(
            QStringLiteral("first sync failed: %1 %2").arg(outcome.syncResult).arg(codeText(outcome.syncResult)));
    // The same form as runSync prints, so a script can read both alike.
    std::cout << "0 " << codeText(0).toStdString() << std::endl;
    return 0;
}

int runStatus() {
    using JsonValue = nlohmann::ordered_json;
    Connection& conn = AppDatabase::instance().connection();
    // An ordered object keeps the keys in the order they are added here instead of sorting them.
    JsonValue out = JsonValue::object();
    const AccountService::Account account = AccountService::account();
    out["loggedIn"] = account.loggedIn;
    out["uid"] = account.uid.toStdString();
    JsonValue tables = JsonValue::object();
    for (const SyncTable& t : SyncTables::all()) // table names are constants
        tables[t.table] = conn.queryInt(std::string("SELECT COUNT(*) FROM ") + t.table);
    out["tables"] = tables;
    if (std::optional<SyncPoints> points = SyncPoints::loadSyncPoints()) {
        JsonValue p = JsonValue::object();
        for (const char* name : SyncPoints::tableNames())
            p[name] = points->get(QString::fromLatin1(name));
        out["syncPoints"] = p;
    } else {
        // The key is present even when no sync points could be loaded, so a reader finds null and
        // not a missing field.
        out["syncPoints"] = nullptr;
    }
    out["pendingDeletions"] = AppDatabase::instance().deletionDao().count(9223372036854775807LL, -1);
    std::cout << out.dump(2) << std::endl;
    return 0;
}

// Takes --seed and --records in either order; a repeated option overrides the earlier one.
int runGenerate(const QStringList& args) {
    quint64 seed = 1;
    qint64 records = 1000;
    for (int i = 0; i < args.size(); ++i) {
        // Starts as false for each argument, so an unknown word, or an option at the end without
        // its value, is rejected by the same test as a bad number. For "--records abc" the index
        // has moved on and the message names "abc".
        bool ok = false;
        if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toULongLong(&ok);
        else if (args[i] == QLatin1String("--records") && i + 1 < args.size())
            records = args[++i].toLongLong(&ok);
        if (!ok || records < 0)
            return fail(QStringLiteral("generate: bad argument \"%1\"").arg(args[i]), 2);
    }
    const std::map<QString, qint64> counts = SampleDataGenerator(seed).generate(records);
    qint64 total = 0;
    // Goes through the synchronised tables for the order of the output, as the map itself would
    // give them alphabetically.
    for (const SyncTable& t : SyncTables::all()) {
        // Throws for a table the generator does not report, so a table added to SyncTables must be
        // added to the generator's shares too. The rows are already committed by then.
        const qint64 n = counts.at(QString::fromLatin1(t.table));
        std::cout << t.table << " " << n << "\n";
        total += n;
    }
    std::cout << "Total " << total << std::endl;
    return 0;
}

// Puts the found stretches of `text` in brackets.
QString marked(const QString& text, const std::vector<TextMark>& marks) {
    // Works from the last mark to the first, and closes each before opening it, so that the
    // positions still to be used do not shift. With "red tea" and marks at 0 and 4, both of length
    // 3, the text becomes "red [tea]" and then "[red] [tea]". The marks must be in ascending order
    // and must not overlap.
    QString out = text;
    for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
        out.insert(mark->start + mark->length, QLatin1Char(']'));
        out.insert(mark->start, QLatin1Char('['));
    }
    return out;
}

int runSearch(const QStringList& args) {
    // Joined with spaces, so quoting the words or not makes no difference to the query.
    const QString query = args.join(QLatin1Char(' '));
    if (SearchService::terms(query).isEmpty())
        return fail(QStringLiteral("search: nothing to search for"), 2);
    for (const SearchHit& hit : SearchService::search(query)) {
        std::cout << SearchHit::kindName(hit.kind).toStdString() << '\t' << hit.id << '\t'
                  << marked(hit.title, hit.titleMarks).toStdString() << '\t'
                  << marked(hit.snippet, hit.snippetMarks).toStdString() << '\n';
    }
    std::cout << std::flush;
    return 0;
}

} // namespace

// Reads the global options, brings up the services, runs one command and then updates the search
// index. An exception from any step in the try block that derives from std::exception becomes an
// error line and status 1.
int main(int argc, char** argv) {
    AppDatabase::configureLibrary();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Global options count only before the command. In "--home DIR status" the option is read
    // here; in "status --home DIR" it stays with the command, which then takes no such arguments
    // and ends in the usage text.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--help"))
            return (std::cout << kUsage << BackupCommands::usage(), 0);
        if (option == QLatin1String("--version"))
            return (std::cout << "orbit-cli " << version::kVersion << '+' << version::kBuildNumber << std::endl, 0);
        if (args.isEmpty())
            return fail(option + QStringLiteral(" needs a value"), 2);
        const QString value = args.takeFirst();
        // The settings travel through environment variables, replacing values already set, so this
        // loop has to finish before the services start. Paths are made absolute against the
        // current folder.
        if (option == QLatin1String("--home"))
            qputenv("ORBIT_HOME", QFileInfo(value).absoluteFilePath().toUtf8());
        else if (option == QLatin1String("--server"))
            qputenv("ORBIT_SERVICE_URL", value.toUtf8());
        else if (option == QLatin1String("--pinned-cert"))
            qputenv("ORBIT_PINNED_CERT", QFileInfo(value).absoluteFilePath().toUtf8());
        else
            return fail(QStringLiteral("unknown option ") + option, 2);
    }
    // A missing command is an error, so the usage goes to standard error with status 2, while
    // --help prints it on standard output with 0.
    if (args.isEmpty()) {
        std::cerr << kUsage << BackupCommands::usage();
        return 2;
    }
    const QString command = args.takeFirst();
    try {
        // Creates the folder with its parents before the log, the first service to start. A folder
        // that already exists is fine.
        if (!Paths::homeOverride().isEmpty())
            QDir().mkpath(Paths::homeOverride());
        // The same order as globalInit, without its settings and reminder steps. Asking for the
        // connection here makes a database that cannot be opened fail before any command runs.
        Log::initialize();
        SharedPrefs::initialize();
        AppDatabase::instance().connection();
        HttpClient::initialize();

        // A lambda, so that each command can simply return its status and the index step below
        // still follows.
        const auto dispatch = [&]() -> int {
            if (command == QLatin1String("login"))
                return runLogin(args);
            // Commands without arguments match only when none are given; with extra ones they fall
            // through to the usage text at the end.
            if (command == QLatin1String("sync") && args.isEmpty())
                return runSync();
            if (command == QLatin1String("status") && args.isEmpty())
                return runStatus();
            if (command == QLatin1String("logout") && args.isEmpty()) {
                AccountService::logout();
                std::cout << "Logged out." << std::endl;
                return 0;
            }
            if (command == QLatin1String("generate"))
                return runGenerate(args);
            if (command == QLatin1String("search"))
                return runSearch(args);
            if (std::optional<int> status = BackupCommands::run(command, args))
                return *status;
            std::cerr << kUsage << BackupCommands::usage();
            return 2;
        };
        const int status = dispatch();
        // The index notes what a command wrote; it is taken in here, so that the program does not find a
        // backlog when it next starts.
        SearchIndex::catchUp(AppDatabase::instance().connection());
        // The index is brought up to date after a failed status too, as the command may have
        // written something first; only an exception skips it.
        return status;
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
}
