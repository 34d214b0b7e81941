/*
 * Keeps the process-wide gateway in one slot behind a mutex; instance() fills an empty slot with
 * an HttpServerGateway on first use.
 */
#include "ui/common/ServerGateway.h"

#include "ui/common/BackgroundTask.h"
#include "ui/common/HttpServerGateway.h"

#include <mutex>

namespace orbit {

namespace {
std::mutex& gatewayMutex() {
    static std::mutex mutex;
    return mutex;
}
std::shared_ptr<ServerGateway>& gatewaySlot() {
    static std::shared_ptr<ServerGateway> gateway;
    return gateway;
}
} // namespace

std::shared_ptr<ServerGateway> ServerGateway::instance() {
    std::lock_guard lock(gatewayMutex());
    auto& slot = gatewaySlot();
    if (!slot)
        slot = std::make_shared<HttpServerGateway>();
    return slot;
}

// Callers that already hold the old gateway keep it alive through their shared_ptr, as a run begun
// by startSync() does, so a swap affects only later instance() calls.
void ServerGateway::setInstance(std::shared_ptr<ServerGateway> gateway) {
    std::lock_guard lock(gatewayMutex());
    gatewaySlot() = std::move(gateway);
}

void ServerGateway::startSync() {
    std::shared_ptr<ServerGateway> gateway = instance();
    BackgroundTask::fireAndForget([gateway] { gateway->syncData({}, {}); });
}

} // namespace orbit
