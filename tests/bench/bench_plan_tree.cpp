// Copies a plan of many tasks ("based on" it, as the plan list does) and deletes the copy again, reporting
// both times. Each task of the copy gets its reminder and each deleted task leaves a deletion record, as in
// the program. Usage: bench_plan_tree [runs] [tasks]   (defaults 5 and 1000)

#include "core/db/AppDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Transaction.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/plan/PlanModel.h"
#include "core/search/SearchIndex.h"
#include "core/undo/UndoAction.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace orbit;

namespace {

constexpr qint64 kDayMs = 86400000;

// A plan whose tasks are a day apart, starting tomorrow, so that every copied task is due and armed.
Plan buildPlan(int tasks) {
    AppDatabase& db = AppDatabase::instance();
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + kDayMs;
    Transaction transaction;
    Plan plan = Plan::make({.id = PlanModel::genNewId(), .nextEventDateTime = start, .title = "Bench"});
    plan.entryTotalNumber = tasks;
    db.planDao().insertOne(plan);
    for (int i = 0; i < tasks; ++i) {
        PlanTask task = PlanTask::make({.dateTime = start + i * kDayMs,
                                        .id = PlanModel::genNewId(),
                                        .planId = plan.id,
                                        .comment = "A task of the benchmark plan",
                                        .material = "Chapter",
                                        .rate = i % 5});
        db.planTaskDao().insertOne(task);
    }
    transaction.commit();
    return plan;
}

double median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? double(values[n / 2]) : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace

int main(int argc, char** argv) {
    AppDatabase::configureLibrary(); // as the program does at start
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    const int taskCount = std::max(1, argc > 2 ? std::atoi(argv[2]) : 1000);

    test::TestHome home;
    AppDatabase& db = AppDatabase::instance();
    PlanModel::Handle model = PlanModel::fresh();
    const Plan source = buildPlan(taskCount);
    std::printf("plan: 1 plan + %d tasks = %d records\n", taskCount, taskCount + 1);

    // The search index takes the written records after each operation, off its path; shown apart.
    SearchIndex::catchUp(db.connection());
    std::vector<qint64> copies, deletions, indexing;
    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const qint64 row = model->createPlanBasedOn(source, QDateTime::currentDateTime().addDays(2));
        const qint64 copyMs = timer.elapsed();
        const qint64 copyId = db.connection().queryInt("SELECT Id FROM Plans WHERE rowid = " + std::to_string(row));
        const std::optional<Plan> copy = db.planDao().getOne(copyId);
        if (!copy || qint64(db.planTaskDao().getManyForPlan(copyId).size()) != taskCount) {
            std::fprintf(stderr, "bench_plan_tree: the copy does not hold %d tasks\n", taskCount);
            return 1;
        }

        timer.restart();
        SearchIndex::catchUp(db.connection());
        const qint64 copyIndexMs = timer.elapsed();

        // As the plan list deletes: keeping what it needs to take the deletion back.
        UndoAction undo;
        timer.restart();
        const int deleted = model->deletePlan(*copy, &undo);
        const qint64 deleteMs = timer.elapsed();
        timer.restart();
        SearchIndex::catchUp(db.connection());
        indexing.push_back(copyIndexMs + timer.elapsed());
        if (deleted != 1 || !db.planTaskDao().getManyForPlan(copyId).empty() ||
            undo.rows.size() != std::size_t(taskCount) + 1) {
            std::fprintf(stderr,
                         "bench_plan_tree: the copy was not deleted with its tasks, or not kept for its undo\n");
            return 1;
        }
        copies.push_back(copyMs);
        deletions.push_back(deleteMs);
        std::printf("run %d: copy %lld ms, delete %lld ms\n", run, static_cast<long long>(copyMs),
                    static_cast<long long>(deleteMs));
    }
    std::printf("median of %d runs: copy %.1f ms, delete %.1f ms (then the search index, both together: %.1f ms)\n",
                runs, median(copies), median(deletions), median(indexing));
    return 0;
}
