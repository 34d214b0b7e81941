#pragma once

#include <string>

namespace orbit::server::test {

// Which database the test servers use: the SQLite file (default) or, with ORBIT_TEST_BACKEND=postgresql,
// a fresh database per server on the cluster at ORBIT_TEST_POSTGRES (scripts/test.sh starts one).
class TestDatabase {
public:
    static bool wantsPostgres();
    // Why PostgreSQL tests cannot run here, or "" when they can.
    static std::string postgresUnavailable();

    // Creates a database with a new name on the test cluster; dropped by the destructor.
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    const std::string& url() const { return url_; }

private:
    std::string name_;
    std::string url_;
};

} // namespace orbit::server::test
