#pragma once

#include <QFuture>
#include <QString>
#include <QVariant>

#include "core/base/SecretStore.h"

#include <memory>
#include <mutex>
#include <optional>

class QSettings;

namespace orbit {

// The one typed gateway to the per-user preferences. Every key has a fixed type and default; a value
// of the wrong type in the file reads as the default (and is logged). Writes reach the disk at once.
// Safe to call from any thread. The login token never enters the preferences file: it lives in the
// SecretStore, read once when the preferences load (on the store's thread, while the rest of the
// start-up goes on) and written behind the process's own copy, so no caller waits for a keyring.
class SharedPrefs {
public:
    static void initialize();
    // Throws std::logic_error "SharedPrefs.initialize() is NOT called beforehand." before initialize().
    static SharedPrefs& instance();
    static bool isInitialized();
    // Drops the loaded store so the next initialize() reads afresh (a new ORBIT_HOME in tests).
    static void reset();

    ~SharedPrefs();

    QString getLoginToken() const;
    QString getUid() const;
    QString getPrimaryUid() const;
    QString getUserName() const;
    QString getSyncPoints() const;
    qint64 getSyncPoint() const;
    qint64 getInstallTime() const;
    bool isTermsAgreed() const;
    qint64 getLastUsedAlarmId() const;
    qint64 getLastAutoScheduleAlarmTime() const;

    // The process has the new token at once; the future says whether the secret store took it.
    QFuture<bool> setLoginToken(const QString& value);
    bool setUid(const QString& value);
    bool setPrimaryUid(const QString& value);
    bool setUserName(const QString& value);
    bool setChannel(const QString& value);
    bool setAvatar(const QString& value);
    bool setAppUid(const QString& value);
    bool setSyncPoints(const QString& text);
    bool setInstallTime(qint64 ms);
    bool setTermsAgreed(bool agreed);
    bool setLastUsedAlarmId(qint64 id);
    bool setLastAutoScheduleAlarmTime(qint64 ms);
    // Stores 0 under "syncPoint"; the legacy watermark is only ever reset.
    bool resetWatermark();

    // Atomically reads the counter under `key` (absent = 0), adds `amount` and stores it; returns the new
    // value. The alarm ids of the reminder scheduler come from here, so two arming operations never
    // receive the same id.
    qint64 incrementInt(const QString& key, qint64 amount = 1);

    // Typed access for the other owners of keys (theme and language).
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    bool setInt(const QString& key, qint64 value);
    bool setString(const QString& key, const QString& value);
    bool setBool(const QString& key, bool value);
    bool contains(const QString& key) const;
    QString filePath() const;
    // Blocks until every token write asked so far has reached the secret store (worker threads and
    // the command line, before they report an account change as done).
    void flushSecrets() const;

    static const QString kDefaultSyncPoints;

private:
    SharedPrefs();
    bool setValue(const QString& key, const QVariant& value);
    QString stringOr(const QString& key, const QString& fallback) const;
    qint64 intOr(const QString& key, qint64 fallback) const;
    // The first read or write of the token waits for the token loaded at start-up.
    void awaitStoredToken() const;

    mutable std::recursive_mutex mutex_;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<SecretStore> secrets_;
    mutable QFuture<SecretStore::ReadResult> storedToken_;
    mutable std::once_flag tokenLoaded_;
    mutable QString loginToken_;
};

} // namespace orbit
