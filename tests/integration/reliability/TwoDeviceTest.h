#pragma once

#include "Devices.h"
#include "core/base/FakeClock.h"
#include "core/sync/AccountService.h"
#include "core/sync/SyncHelper.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>
#include <string>

namespace orbit::reliability {

// Two devices (each its own ORBIT_HOME) of one account, synchronising through the real reference server,
// on a fake clock. Each test signs a fresh account up on A and logs it in on B (createAccount).
class TwoDeviceTest : public ::testing::Test {
protected:
    static constexpr qint64 kMinute = 60000;
    static constexpr const char* kPassword = "246810";

    static void SetUpTestSuite() {
        server_ = std::make_unique<TestServer>();
        ASSERT_TRUE(server_->running());
        server_->useFromClient();
    }
    static void TearDownTestSuite() {
        DeviceSwitch::deactivate();
        server_.reset();
    }
    void TearDown() override { DeviceSwitch::deactivate(); }

    // A fresh account named after `prefix`, signed up on A and logged in (with its first sync) on B.
    void createAccount(const std::string& prefix) {
        static int account = 0;
        const std::string email = prefix + std::to_string(++account) + "x" +
                                  std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000) + "@devices.test";
        DeviceSwitch::activate(a);
        ASSERT_FALSE(server_->signUpActive(email, kPassword).empty());
        DeviceSwitch::activate(b);
        const AccountService::Outcome login =
            AccountService::login(QString::fromStdString(email), QString::fromLatin1(kPassword));
        ASSERT_TRUE(login.ok() && login.syncResult == 0);
    }

    // Time moves on around each synchronisation: a record stamped at the very time of a sync point would
    // not be pulled.
    void sync(const Device& device) {
        DeviceSwitch::activate(device);
        clock->advance(10);
        ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0) << device.name().toStdString();
        clock->advance(10);
    }

    static inline std::unique_ptr<TestServer> server_;
    // Ahead of the server's clock, so records are always stamped after the sync points it hands out.
    ScopedFakeClock clock{(QDateTime::currentMSecsSinceEpoch() / kMinute + 60) * kMinute};
    const qint64 start = clock->nowMs();
    Device a{QStringLiteral("A")};
    Device b{QStringLiteral("B")};
};

} // namespace orbit::reliability
