#pragma once

#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "core/db/records/KbComment.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"
#include "core/db/records/KbList.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/db/records/PlanTask.h"

#include <nlohmann/json.hpp>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orbit::reliability {

// Every synchronised table's content as (type code, id) -> wire array (local-only columns left out).
using Snapshot = std::map<std::pair<int, qint64>, nlohmann::json>;

// Random content for the ten synchronised record types, through the tables' data-access contract
// (stamped inserts and rewrites, deletions that leave a deletion record).
class RandomRecords {
public:
    explicit RandomRecords(std::mt19937_64& rng) : rng_(rng) {}

    static constexpr int kTableCount = 10;

    // One random create, edit or delete on table `tableIndex` of the active device; returns a short
    // description for the failure trace.
    std::string mutate(int tableIndex);
    // The active device's data.
    static Snapshot snapshot();
    static const char* tableName(int tableIndex);
    // The first differences between two snapshots, for failure messages.
    static std::string difference(const Snapshot& expected, const Snapshot& actual);

    // Ids come from a small pool (so devices collide on the same records, moves point at real parents)
    // plus a few large ones (time-based ids as the program makes them).
    qint64 randomId();
    qint64 randomNumber();
    QString randomText();
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Restricts the records this generator creates, edits and deletes to ids of one parity (0 or 1),
    // so that two devices can change disjoint records; -1 (the default) allows every id.
    void setIdParity(int parity) { parity_ = parity; }
    // Makes the next created or edited texts this long (0: the usual short random texts).
    void setTextLength(int length) { textLength_ = length; }

private:
    template <class R> std::string mutateTable();
    template <class R> void randomise(R& record, bool everyField);

    bool allowed(qint64 id) const { return parity_ < 0 || id % 2 == parity_; }

    std::mt19937_64& rng_;
    int parity_ = -1;
    int textLength_ = 0;
};

} // namespace orbit::reliability
