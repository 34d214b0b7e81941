/*
 * Switches the test process between simulated devices and starts the servers they synchronise
 * with. A switch closes the open singletons, points ORBIT_HOME at the other device's folder and
 * opens log and preferences there. One file-level pointer remembers which device is open. A test
 * starts a server, points the client at it, activates a device and then signs up, because the
 * sign-up stores its login on whichever device is active.
 */
#include "Devices.h"

#include "RoundRobinProxy.h"
#include "TestDatabase.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/i18n/SettingsController.h"
#include "core/sync/AccountService.h"
#include "core/sync/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orbit::reliability {

namespace {
const Device* activeDevice = nullptr;
}

namespace {
// The trailing XXXXXX is the part QTemporaryDir replaces with random characters, so two devices
// with the same name still get separate folders.
QString homeTemplate() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return (shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) +
           QStringLiteral("/orbit-device-XXXXXX");
}
} // namespace

Device::Device(QString name) : name_(std::move(name)), dir_(homeTemplate()) {}

QString Device::logText() const {
    QFile file(dir_.filePath(QStringLiteral("orbit_log.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void DeviceSwitch::activate(const Device& device) {
    // Activating the open device again returns here, so its singletons stay open and a test may
    // call this before every step.
    if (activeDevice == &device)
        return;
    // The old set closes before ORBIT_HOME changes, and the new one initialises only after it
    // points at the new folder.
    deactivate();
    qputenv("ORBIT_HOME", device.home().toUtf8());
    qputenv("ORBIT_SECRET_STORE", "file");
    Log::initialize();
    SharedPrefs::initialize();
    activeDevice = &device;
}

void DeviceSwitch::deactivate() {
    // The log closes last, so it is still open while the others shut down.
    AppDatabase::reset();
    SettingsController::reset();
    SharedPrefs::reset();
    Log::close();
    activeDevice = nullptr;
}

const Device* DeviceSwitch::active() {
    return activeDevice;
}

namespace {
// A run over 200 seeds makes 200 sign-ups from one address, hence the huge per-source limits.
std::vector<std::string> serverArgs(std::vector<std::string> extra) {
    // Every run signs up from 127.0.0.1.
    std::vector<std::string> args{"--pbkdf2-iterations",     "1000",   "--failure-delay-ms",         "0",
                                  "--lockout-threshold",     "1000",   "--code-requests-per-source", "1000000",
                                  "--source-login-failures", "1000000"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}
} // namespace

TestServer::TestServer(std::vector<std::string> extraArgs, int instances) {
    const bool shared = instances > 1 && server::test::TestDatabase::wantsPostgres();
    std::vector<std::string> args = serverArgs(std::move(extraArgs));
    // The balancer deals out connections, not requests; one request per connection is what makes
    // requests alternate.
    if (shared) {
        args.push_back("--keep-alive-requests");
        args.push_back("1");
    }
    processes_.push_back(std::make_unique<server::test::ServerProcess>(args));
    // If the first process failed to start, no further ones are tried and running() reports false.
    if (!shared || !processes_.front()->running())
        return;
    for (int i = 1; i < instances; ++i)
        processes_.push_back(std::make_unique<server::test::ServerProcess>(args, processes_.front().get()));
    std::vector<int> ports;
    for (const auto& process : processes_)
        ports.push_back(process->port());
    proxy_ = std::make_unique<RoundRobinProxy>(ports);
}

// Defined here because the header only declares RoundRobinProxy, and unique_ptr needs the complete
// type to delete it.
TestServer::~TestServer() = default;

bool TestServer::running() const {
    for (const auto& process : processes_)
        if (!process->running())
            return false;
    return !proxy_ || proxy_->running();
}

std::vector<int> TestServer::connectionsPerInstance() const {
    return proxy_ ? proxy_->connectionsPerServer() : std::vector<int>();
}

QString TestServer::serviceUrl() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(proxy_ ? proxy_->port() : process().port());
}

void TestServer::useFromClient() const {
    qputenv("ORBIT_SERVICE_URL", serviceUrl().toUtf8());
    qputenv("ORBIT_PINNED_CERT", QByteArray::fromStdString(process().certFile().string()));
    HttpClient::initialize();
}

std::string TestServer::signUpActive(const std::string& email, const std::string& password) const {
    const QString address = QString::fromStdString(email);
    if (AccountService::requestAuthCode(address, QString()) != 0)
        return {};
    // The code went out from whichever instance took the request.
    std::string code;
    for (const auto& process : processes_)
        if (code.empty())
            code = process->lastCode(email);
    if (code.empty())
        return {};
    const AccountService::Outcome outcome =
        AccountService::signup(address, QString::fromStdString(password), QString::fromStdString(code));
    // An account whose first synchronisation failed counts as a failed sign-up.
    return outcome.ok() && outcome.syncResult == 0 ? email : std::string();
}

} // namespace orbit::reliability
