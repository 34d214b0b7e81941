#pragma once

#include <QFuture>
#include <QString>

#include <memory>

namespace orbit {

// Keeps secrets (the login token) out of the general preferences file: in the desktop's secret
// service when one answers on the session bus, otherwise in a file only the user can read (0600).
// ORBIT_SECRET_STORE=file forces the file, as tests and headless runs want.
//
// A keyring may take seconds to answer, or wait for the user to unlock it. Every operation therefore
// runs on one thread of the store's own, in the order asked, and hands back a future: the caller's
// thread never runs an event loop of its own while it waits, so no click can run inside another
// click's handler and free the screen that is waiting.
class SecretStore {
public:
    enum class Backend { Keychain, File };

    struct ReadResult {
        bool ok = false; // false when the store could not be read; `value` is "" then
        QString value;
    };

    explicit SecretStore(QString folder);
    // Waits until what was asked of this store has reached it.
    ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // An absent secret reads as "" and counts as read.
    QFuture<ReadResult> read(const QString& key) const;
    // An empty value removes the secret, so nothing of a finished login stays behind.
    QFuture<bool> write(const QString& key, const QString& value) const;
    // Blocks until every operation asked of this store so far has finished. Never called on the UI
    // thread while a keyring may still be answering.
    void flush() const;

    // Decided on the store's thread by the first operation (the session bus is asked once).
    Backend backend() const;
    QString filePath() const;

    // Where the secret service keeps an entry of this store: the service name and the entry's key.
    static QString serviceName();
    QString keychainKey(const QString& key) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace orbit
