// orbit-sync-server: the reference synchronisation server.
#include "AccountService.h"
#include "Outbox.h"
#include "PasswordHasher.h"
#include "SelfSignedCertificate.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "ServerStore.h"
#include "SyncHttpServer.h"
#include "SyncService.h"
#include "TermsLibrary.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include <pthread.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace orbit::server;

// Exit status: 0 after a normal stop or a request for help or version, 2 for bad arguments or a
// bad demo account, 1 when starting or running fails.
int main(int argc, char** argv) {
    std::string error;
    const auto parsed = ServerSettings::parse(argc, argv, error);
    // parse also returns nothing for help and version requests, with their text in error, so the
    // text itself tells them from a mistake.
    if (!parsed) {
        // What was asked for goes to standard output; a usage error to standard error.
        const bool asked = error == ServerSettings::usage() || error == ServerSettings::versionText();
        (asked ? std::cout : std::cerr) << error << (error.empty() || error.back() == '\n' ? "" : "\n");
        return asked ? 0 : 2;
    }
    const ServerSettings settings = *parsed;
    // SQLite's allocation statistics take a process-wide lock on every allocation; nothing reads them.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

    // SIGINT and SIGTERM are taken by a watcher thread that stops the server cleanly; every other
    // thread (the request pool included) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        // Set before anything is created, so the data directory, log, database and key made below
        // are open to their owner only.
        umask(077);
        std::filesystem::create_directories(settings.dataDir);
        ServerLog::open(settings.dataDir / "server.log");
        const std::unique_ptr<ServerStore> store =
            ServerStore::open(settings.database, settings.dataDir / "orbit-sync.sqlite");
        TermsLibrary terms(settings.dataDir / "terms");
        terms.writeDefaults();
        Outbox outbox(settings.dataDir / "outbox.log");
        const PasswordHasher hasher;
        AccountService accounts(*store, settings, outbox, hasher);
        SyncService sync(*store, settings);

        if (!settings.demoEmail.empty()) {
            if (!accounts.ensureAccount(settings.demoEmail, settings.demoPassword)) {
                std::cerr << "--demo-account wants an e-mail address and a six-digit password\n";
                return 2;
            }
            ServerLog::info("demo account ready: " + *AccountService::normalizeEmail(settings.demoEmail));
        }

        const auto certFile = settings.certFile.empty() ? settings.dataDir / "tls" / "server.crt" : settings.certFile;
        const auto keyFile = settings.keyFile.empty() ? settings.dataDir / "tls" / "server.key" : settings.keyFile;
        // Only the default certificate path is passed to ensure; a configured certificate is used
        // as it stands.
        if (settings.certFile.empty() && !SelfSignedCertificate::ensure(certFile, keyFile, error)) {
            std::cerr << error << "\n";
            return 1;
        }

        SyncHttpServer server(settings, accounts, sync, terms);
        // Binding comes before the log line below, which reports the port from the server.
        if (!server.bind(certFile.string(), keyFile.string(), error)) {
            ServerLog::error(error);
            return 1;
        }
        ServerLog::info("listening on https://" + settings.host + ":" + std::to_string(server.port()) +
                        " with data in " + settings.dataDir.string() + ", database " + store->description() +
                        " and certificate " + certFile.string());

        // The signals are blocked in this thread too, as sigwait requires; one that arrived during
        // start-up stays pending and is taken here at once.
        std::thread watcher([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            ServerLog::info("stopping on signal " + std::to_string(signal));
            server.stop();
        });
        // Blocks until the watcher calls stop or listening ends by itself.
        server.run();
        if (watcher.joinable()) {
            // Stopped without a signal (listen failed): wake the watcher so it can be joined.
            pthread_kill(watcher.native_handle(), SIGTERM);
            // A std::thread destroyed while still joinable would terminate the process, and the
            // watcher uses server, so it must end before server goes out of scope.
            watcher.join();
        }
        ServerLog::info("stopped");
    } catch (const std::exception& e) {
        ServerLog::error(std::string("fatal: ") + e.what());
        return 1;
    }
    return 0;
}
