/*
 * Keeps the one process-wide gateway behind a mutex. HttpServerGateway is built on the first
 * request, and again after nullptr was installed; shared ownership keeps a replaced gateway alive
 * for callers still holding it.
 */
#include "core/sync/ServerGateway.h"

#include "core/sync/HttpServerGateway.h"

#include <mutex>

namespace orbit {

namespace {
struct Slot {
    std::mutex mutex;
    std::shared_ptr<ServerGateway> gateway;
};
Slot& slot() {
    static Slot installed;
    return installed;
}
} // namespace

std::shared_ptr<ServerGateway> ServerGateway::instance() {
    std::lock_guard lock(slot().mutex);
    if (!slot().gateway)
        slot().gateway = std::make_shared<HttpServerGateway>();
    return slot().gateway;
}

void ServerGateway::setInstance(std::shared_ptr<ServerGateway> gateway) {
    std::lock_guard lock(slot().mutex);
    slot().gateway = std::move(gateway);
}

} // namespace orbit
