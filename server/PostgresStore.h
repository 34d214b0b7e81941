#pragma once

#include "ServerStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pqxx {
class connection_base;
}

namespace orbit::server {

// PostgreSQL through libpqxx. Several server processes may share the database: every write that depends
// on what it read locks the rows it read (forUpdate()), so an account's change sequence, its pull
// ceilings, lockouts, codes and limits stay consistent across processes.
class PostgresStore : public ServerStore {
public:
    explicit PostgresStore(std::string url);
    ~PostgresStore() override;
    std::unique_ptr<StoreTransaction> begin(Access access) override;
    std::string description() const override;

    struct Connection {
        std::unique_ptr<pqxx::connection_base> connection;
        std::map<std::string, std::string, std::less<>> prepared; // statement text → prepared name
    };
    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> connection);

private:
    std::unique_ptr<Connection> openConnection();

    std::string url_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace orbit::server
