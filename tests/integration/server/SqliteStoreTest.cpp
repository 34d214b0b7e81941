#include "SqliteStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

using orbit::server::ServerStore;
using orbit::server::SqliteStore;

namespace {

// How a write transaction ends, and what a later transaction on the pooled connection must find.
struct WriteCase {
    const char* name;
    ServerStore::Access access;
    bool commit;
    int synchronousInside; // PRAGMA synchronous inside the transaction: 1 NORMAL, 2 FULL
};

class SqliteStoreWrites : public ::testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("orbit-store-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

// A transaction that commits without syncing runs at NORMAL, but the connection goes back to the pool at
// FULL whether it committed or rolled back: the next request's commit must reach the disk before its
// answer.
TEST_P(SqliteStoreWrites, TheConnectionReturnsToTheFullSyncWhateverTheTransactionDid) {
    const WriteCase& c = GetParam();
    SqliteStore store(folder_ / "store.sqlite");
    {
        auto tx = store.begin(c.access);
        EXPECT_EQ(tx->query("PRAGMA synchronous").integer(0, 0), c.synchronousInside);
        tx->exec("INSERT INTO pull_cursors(token_id, tbl, sync_point, ceiling) VALUES($1, $2, $3, $4)",
                 {int64_t{7}, std::string("KbCard"), int64_t{1}, int64_t{2}});
        if (c.commit)
            tx->commit();
    }
    for (const auto access : {ServerStore::Access::Write, ServerStore::Access::Read}) {
        auto next = store.begin(access);
        EXPECT_EQ(next->query("PRAGMA synchronous").integer(0, 0), 2);
        EXPECT_EQ(next->query("SELECT COUNT(*) FROM pull_cursors WHERE token_id = 7").integer(0, 0), c.commit ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, SqliteStoreWrites,
                         ::testing::Values(WriteCase{"synced_commit", ServerStore::Access::Write, true, 2},
                                           WriteCase{"synced_rollback", ServerStore::Access::Write, false, 2},
                                           WriteCase{"unsynced_commit", ServerStore::Access::WriteUnsynced, true, 1},
                                           WriteCase{"unsynced_rollback", ServerStore::Access::WriteUnsynced, false,
                                                     1}),
                         [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

} // namespace
