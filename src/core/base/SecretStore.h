#pragma once

#include <QString>

namespace orbit {

// Keeps secrets (the login token) out of the general preferences file: in the desktop's secret
// service when one answers on the session bus, otherwise in a file only the user can read (0600).
// ORBIT_SECRET_STORE=file forces the file, as tests and headless runs want.
class SecretStore {
public:
    enum class Backend { Keychain, File };

    explicit SecretStore(QString folder);
    Backend backend() const { return backend_; }

    // Both return false when the store could not be read or written; read() then yields "".
    bool read(const QString& key, QString& value) const;
    bool write(const QString& key, const QString& value) const;

    QString filePath() const;

private:
    bool readFile(const QString& key, QString& value) const;
    bool writeFile(const QString& key, const QString& value) const;

    QString folder_;
    Backend backend_;
};

} // namespace orbit
