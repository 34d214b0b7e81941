#include "TestDatabase.h"

#include "ServerProcess.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <atomic>
#include <cstdlib>

#include <unistd.h>

namespace orbit::server::test {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string clusterUrl() {
    return environment("ORBIT_TEST_POSTGRES");
}

// The cluster's address names the maintenance database "postgres"; a test database replaces that name.
std::string withDatabase(const std::string& url, const std::string& name) {
    const auto query = url.find('?');
    const auto slash = url.rfind('/', query);
    return url.substr(0, slash + 1) + name + (query == std::string::npos ? "" : url.substr(query));
}

// With PostgreSQL asked for but not reachable, every test of the program is skipped with the reason
// (CTest reports them as skipped, never as passed).
class BackendCheck : public ::testing::Environment {
public:
    void SetUp() override {
        if (!TestDatabase::wantsPostgres())
            return;
        const std::string reason = TestDatabase::postgresUnavailable();
        if (!reason.empty())
            GTEST_SKIP() << "PostgreSQL tests skipped: " << reason;
    }
};

const auto* const backendCheck = ::testing::AddGlobalTestEnvironment(new BackendCheck);

// Every test server of a program that links this file gets a fresh PostgreSQL database when asked for.
const bool factoryRegistered = [] {
    ServerProcess::setDatabaseFactory([]() -> std::pair<std::string, std::shared_ptr<void>> {
        if (!TestDatabase::wantsPostgres() || !TestDatabase::postgresUnavailable().empty())
            return {};
        auto database = std::make_shared<TestDatabase>();
        return {database->url(), database};
    });
    return true;
}();

} // namespace

bool TestDatabase::wantsPostgres() {
    return environment("ORBIT_TEST_BACKEND") == "postgresql";
}

std::string TestDatabase::postgresUnavailable() {
    const std::string url = clusterUrl();
    if (url.empty())
        return "ORBIT_TEST_POSTGRES is not set (scripts/test.sh starts a cluster with scripts/pg-test-cluster.sh)";
    try {
        pqxx::connection connection(url);
        return {};
    } catch (const std::exception& e) {
        return "cannot connect to " + url + ": " + e.what();
    }
}

TestDatabase::TestDatabase() {
    static std::atomic<int> counter{0};
    name_ = "orbit_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
    pqxx::connection connection(clusterUrl());
    pqxx::nontransaction admin(connection);
    admin.exec("DROP DATABASE IF EXISTS " + name_);
    admin.exec("CREATE DATABASE " + name_);
    url_ = withDatabase(clusterUrl(), name_);
}

TestDatabase::~TestDatabase() {
    try {
        pqxx::connection connection(clusterUrl());
        pqxx::nontransaction admin(connection);
        admin.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (...) {
        // The cluster is thrown away after the run anyway.
    }
}

} // namespace orbit::server::test
