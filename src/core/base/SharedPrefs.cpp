/*
 * Keeps one process-wide object that pairs an ini file of typed values with a secret store for the
 * login token. initialize() must run before instance(), and reset() drops the object again.
 * Getters go through getString(), getInt() or getBool(), which yield nothing for an absent or
 * mistyped value so that the caller's default applies; setters end in setValue(), which syncs the
 * file before it returns. The token takes another path: the constructor starts reading it,
 * awaitStoredToken() collects the result once, and later reads use the copy in memory. One
 * recursive mutex guards the settings and that copy.
 */
#include "core/base/SharedPrefs.h"

#include "core/base/Log.h"
#include "core/base/Paths.h"
#include "core/base/SecretStore.h"

#include <QDir>
#include <QSettings>

#include <stdexcept>

namespace orbit {

namespace {
// Guards the pointer below, not the object's own data, which has its own mutex.
std::mutex instanceMutex;
std::unique_ptr<SharedPrefs> theInstance;

const QString kTag = QStringLiteral("SharedPrefs");
// A key of the secret store; no setter here writes it to the ini file.
const QString kLoginToken = QStringLiteral("LoginToken");
} // namespace

// Adjacent literals that join into one JSON object, with a zero for each name. getSyncPoints()
// returns it when nothing usable is stored.
const QString SharedPrefs::kDefaultSyncPoints =
    QStringLiteral(R"({"Deletion":0,"PlanCategory":0,"Plan":0,"PlanTask":0,"KbKanban":0,"KbList":0,"KbCard":0,)"
                   R"("KbChecklist":0,"KbChecklistItem":0,"KbComment":0,"KbLabel":0})");

SharedPrefs::SharedPrefs() {
    const QString dir = Paths::configDir();
    if (!dir.isEmpty())
        QDir().mkpath(dir);
    settings_ = std::make_unique<QSettings>(dir + QStringLiteral("/orbit_prefs.ini"), QSettings::IniFormat);
    secrets_ = std::make_unique<SecretStore>(dir);
    // Only starts the read, so construction doesn't wait for the answer; awaitStoredToken() picks
    // it up.
    storedToken_ = secrets_->read(kLoginToken);
}

// The store waits for its queued writes, so the next start (a restart in tests) reads what was set.
SharedPrefs::~SharedPrefs() = default;

// Call this before taking mutex_, never while holding it: the loading thread needs mutex_ to store
// the token, so a caller that held it and waited here would deadlock with that thread. Concurrent
// first callers all block until the load is done, and later calls pass straight through.
void SharedPrefs::awaitStoredToken() const {
    std::call_once(tokenLoaded_, [this] {
        const SecretStore::ReadResult stored = storedToken_.result();
        // A failed read is logged and still counts as loaded, so the process goes on with an empty
        // token and doesn't retry.
        if (!stored.ok)
            Log::e(kTag, QStringLiteral("initialize() - the login token could not be read"));
        std::lock_guard lock(mutex_);
        loginToken_ = stored.value;
    });
}

void SharedPrefs::flushSecrets() const {
    secrets_->flush();
}

// A second call leaves the existing object in place; reading afresh takes a reset() first.
void SharedPrefs::initialize() {
    std::lock_guard lock(instanceMutex);
    if (!theInstance)
        theInstance.reset(new SharedPrefs());
}

// The lock covers the lookup only. The reference stays valid until reset(), so no caller may keep
// it across one.
SharedPrefs& SharedPrefs::instance() {
    std::lock_guard lock(instanceMutex);
    if (!theInstance)
        throw std::logic_error("SharedPrefs.initialize() is NOT called beforehand.");
    return *theInstance;
}

bool SharedPrefs::isInitialized() {
    std::lock_guard lock(instanceMutex);
    return theInstance != nullptr;
}

// Destroying the object waits for queued secret writes while instanceMutex is held, so other
// threads calling instance() or initialize() wait too.
void SharedPrefs::reset() {
    std::lock_guard lock(instanceMutex);
    theInstance.reset();
}

QString SharedPrefs::filePath() const {
    return settings_->fileName();
}

// True for a value of the wrong type as well, where the typed getters return nothing.
bool SharedPrefs::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return settings_->contains(key);
}

std::optional<QString> SharedPrefs::getString(const QString& key) const {
    std::lock_guard lock(mutex_);
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    // An ini value with unquoted commas, such as a, b, is read by QSettings as a string list, so
    // it is logged and refused here, not joined.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    Log::e(kTag, QStringLiteral("get() - %1 does not hold a string").arg(key));
    return std::nullopt;
}

std::optional<qint64> SharedPrefs::getInt(const QString& key) const {
    std::lock_guard lock(mutex_);
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    // Integers are kept as decimal text. The whole text must parse: "12" gives 12, while "12x" or
    // a number beyond 64 bits clears ok.
    const qint64 n = v.toString().toLongLong(&ok);
    if (ok)
        return n;
    Log::e(kTag, QStringLiteral("get() - %1 does not hold an integer").arg(key));
    return std::nullopt;
}

std::optional<bool> SharedPrefs::getBool(const QString& key) const {
    std::lock_guard lock(mutex_);
    const QVariant v = settings_->value(key);
    if (!v.isValid())
        return std::nullopt;
    // Matches exactly the two words setBool() writes; "1" or "TRUE" is logged and reads as no
    // value.
    const QString text = v.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    Log::e(kTag, QStringLiteral("get() - %1 does not hold a boolean").arg(key));
    return std::nullopt;
}

bool SharedPrefs::setValue(const QString& key, const QVariant& value) {
    std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
    // Forces the write out now, so the status checked next covers this change and not just the
    // copy in memory.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool SharedPrefs::setInt(const QString& key, qint64 value) {
    return setValue(key, QString::number(value));
}
bool SharedPrefs::setString(const QString& key, const QString& value) {
    return setValue(key, value);
}
bool SharedPrefs::setBool(const QString& key, bool value) {
    return setValue(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

// The fallback stands in for an absent or mistyped value; a stored empty string is returned as it
// is.
QString SharedPrefs::stringOr(const QString& key, const QString& fallback) const {
    return getString(key).value_or(fallback);
}

qint64 SharedPrefs::intOr(const QString& key, qint64 fallback) const {
    return getInt(key).value_or(fallback);
}

QString SharedPrefs::getLoginToken() const {
    awaitStoredToken();
    std::lock_guard lock(mutex_);
    return loginToken_;
}
QString SharedPrefs::getUid() const {
    return stringOr(QStringLiteral("Uid"), QString());
}
QString SharedPrefs::getPrimaryUid() const {
    return stringOr(QStringLiteral("PrimaryUid"), QString());
}
QString SharedPrefs::getUserName() const {
    return stringOr(QStringLiteral("UserName"), QString());
}
// An empty stored text counts as absent, so callers get the default JSON and not a text that fails
// to parse.
QString SharedPrefs::getSyncPoints() const {
    const QString text = stringOr(QStringLiteral("syncPoints"), QString());
    return text.isEmpty() ? kDefaultSyncPoints : text;
}
qint64 SharedPrefs::getSyncPoint() const {
    return intOr(QStringLiteral("syncPoint"), 0);
}
qint64 SharedPrefs::getInstallTime() const {
    return intOr(QStringLiteral("installTime"), 0);
}
bool SharedPrefs::isTermsAgreed() const {
    return getBool(QStringLiteral("termsAgreed")).value_or(false);
}
qint64 SharedPrefs::getLastUsedAlarmId() const {
    return intOr(QStringLiteral("lastUsedAlarmId"), 0);
}
qint64 SharedPrefs::getLastAutoScheduleAlarmTime() const {
    return intOr(QStringLiteral("lastAutoScheduleAlarmTime"), 0);
}

// The stored token has to be loaded first. Otherwise a later first read would run the load and
// overwrite the new value with the old one.
QFuture<bool> SharedPrefs::setLoginToken(const QString& value) {
    awaitStoredToken();
    std::lock_guard lock(mutex_);
    loginToken_ = value; // the running process keeps the login even when the store refuses it
    // Queued under the lock, so concurrent setters reach the store in the order they took effect here.
    return secrets_->write(kLoginToken, value);
}
bool SharedPrefs::setUid(const QString& value) {
    return setString(QStringLiteral("Uid"), value);
}
bool SharedPrefs::setPrimaryUid(const QString& value) {
    return setString(QStringLiteral("PrimaryUid"), value);
}
bool SharedPrefs::setUserName(const QString& value) {
    return setString(QStringLiteral("UserName"), value);
}
bool SharedPrefs::setChannel(const QString& value) {
    return setString(QStringLiteral("Channel"), value);
}
bool SharedPrefs::setAvatar(const QString& value) {
    return setString(QStringLiteral("Avatar"), value);
}
bool SharedPrefs::setAppUid(const QString& value) {
    return setString(QStringLiteral("AppUid"), value);
}
bool SharedPrefs::setSyncPoints(const QString& text) {
    return setString(QStringLiteral("syncPoints"), text);
}
bool SharedPrefs::setInstallTime(qint64 ms) {
    return setInt(QStringLiteral("installTime"), ms);
}
bool SharedPrefs::setTermsAgreed(bool agreed) {
    return setBool(QStringLiteral("termsAgreed"), agreed);
}
bool SharedPrefs::setLastUsedAlarmId(qint64 id) {
    return setInt(QStringLiteral("lastUsedAlarmId"), id);
}
bool SharedPrefs::setLastAutoScheduleAlarmTime(qint64 ms) {
    return setInt(QStringLiteral("lastAutoScheduleAlarmTime"), ms);
}
bool SharedPrefs::resetWatermark() {
    return setInt(QStringLiteral("syncPoint"), 0);
}

// Holding the lock across the read and the write keeps two threads from getting the same number.
// intOr() and setInt() lock mutex_ again on this thread, which is why it must be recursive. With
// no value stored and an amount of 1, it stores and returns 1; with 7 stored, 8.
qint64 SharedPrefs::incrementInt(const QString& key, qint64 amount) {
    std::lock_guard lock(mutex_);
    const qint64 next = intOr(key, 0) + amount;
    setInt(key, next);
    return next;
}

} // namespace orbit
