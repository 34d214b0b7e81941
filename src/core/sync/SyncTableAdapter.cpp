/*
 * Builds the fixed list of table adapters and finds one by its wire name. The deletions have an
 * adapter class of their own; the ten record types share one template, told apart by record type,
 * DAO accessor and batch size. The list is built on first use and then lives as long as the
 * program.
 */
#include "core/sync/SyncTableAdapter.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/sync/DeletionTableAdapter.h"
#include "core/sync/RecordTableAdapter.h"

namespace orbit {

namespace {

// Records per change query; plans and plan tasks are larger, so they come in smaller pages.
constexpr int kBatch = 500;
constexpr int kPlanBatch = 200;

// The accessor is a template argument, so the lambda captures nothing and asks AppDatabase for the
// DAO at every call instead of holding on to a reference from the time the list was built.
template <class R, class Dao, Dao& (AppDatabase::*accessor)()>
std::unique_ptr<SyncTableAdapter> makeAdapter(int batchSize) {
    return std::make_unique<RecordTableAdapter<R>>(
        []() -> SyncDao<R>& { return (AppDatabase::instance().*accessor)(); }, batchSize);
}

} // namespace

const std::vector<std::unique_ptr<SyncTableAdapter>>& SyncTableAdapter::all() {
    // Initialising a local static is thread-safe, so concurrent first callers get one list. The
    // lambda fills it with push_back because an initializer list cannot hand over move-only
    // pointers.
    static const std::vector<std::unique_ptr<SyncTableAdapter>> adapters = [] {
        std::vector<std::unique_ptr<SyncTableAdapter>> v;
        v.push_back(std::make_unique<DeletionTableAdapter>());
        v.push_back(makeAdapter<PlanCategory, PlanCategoryDao, &AppDatabase::planCategoryDao>(kBatch));
        v.push_back(makeAdapter<Plan, PlanDao, &AppDatabase::planDao>(kPlanBatch));
        v.push_back(makeAdapter<PlanTask, PlanTaskDao, &AppDatabase::planTaskDao>(kPlanBatch));
        v.push_back(makeAdapter<KbKanban, KbKanbanDao, &AppDatabase::kbKanbanDao>(kBatch));
        v.push_back(makeAdapter<KbList, KbListDao, &AppDatabase::kbListDao>(kBatch));
        v.push_back(makeAdapter<KbCard, KbCardDao, &AppDatabase::kbCardDao>(kBatch));
        v.push_back(makeAdapter<KbChecklist, KbChecklistDao, &AppDatabase::kbChecklistDao>(kBatch));
        v.push_back(makeAdapter<KbChecklistItem, KbChecklistItemDao, &AppDatabase::kbChecklistItemDao>(kBatch));
        v.push_back(makeAdapter<KbComment, KbCommentDao, &AppDatabase::kbCommentDao>(kBatch));
        v.push_back(makeAdapter<KbLabel, KbLabelDao, &AppDatabase::kbLabelDao>(kBatch));
        return v;
    }();
    return adapters;
}

// The result points into the static list, which keeps ownership: callers must not delete it.
SyncTableAdapter* SyncTableAdapter::find(const QString& name) {
    for (const auto& adapter : all())
        if (adapter->name() == name)
            return adapter.get();
    return nullptr;
}

} // namespace orbit
