#pragma once

#include "core/base/FakeClock.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace orbit::test {

// A fresh, private home for one test: ORBIT_HOME points at a new temporary folder, the log is opened
// there, the preferences are loaded from it (secrets in the 0600 file) and the database singleton
// starts anew on a new file. Everything is torn down again at destruction.
class TestHome {
public:
    explicit TestHome(bool initServices = true);
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    QString logText() const;
    // Re-initialises the services over the same folder, as a restart of the program would.
    void restart();

private:
    QTemporaryDir dir_;
    QByteArray previousHome_;
    bool hadHome_ = false;
};

} // namespace orbit::test
