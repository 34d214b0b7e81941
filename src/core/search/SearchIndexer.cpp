#include "core/search/SearchIndexer.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/ChangeHub.h"
#include "core/db/SyncTables.h"
#include "core/search/SearchIndex.h"
#include "core/sync/FutureResult.h"
#include "core/sync/WorkerPools.h"

#include <QCoreApplication>

namespace orbit {

namespace {

// Notes a catch-up takes in one transaction: a write of the UI thread waits for one transaction at most.
constexpr int kNotesPerStep = 500;

} // namespace

SearchIndexer::SearchIndexer(QObject* parent) : QObject(parent), stop_(std::make_shared<std::atomic<bool>>(false)) {
    connect(&ChangeHub::instance(), &ChangeHub::tablesChanged, this, &SearchIndexer::onTablesChanged);
    // A backlog is not worth finishing at exit; the next start takes it.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [stop = stop_] { stop->store(true); });
    // What another process left noted; most starts find nothing and start no thread for it.
    if (SearchIndex::hasPending(AppDatabase::instance().connection()))
        start();
}

SearchIndexer::~SearchIndexer() {
    stop_->store(true);
}

void SearchIndexer::onTablesChanged(const QSet<QString>& tables) {
    // The index's own tables change with every catch-up; only the records' tables ask for one.
    for (const SyncTable& table : SyncTables::all()) {
        if (tables.contains(QLatin1String(table.table))) {
            start();
            return;
        }
    }
}

void SearchIndexer::start() {
    if (running_) {
        again_ = true;
        return;
    }
    running_ = true;
    again_ = false;
    // The flag is shared, not the indexer: the work may outlive it by one transaction.
    QFuture<void> done = WorkerPools::run([stop = stop_] {
        try {
            SearchIndex::catchUp(AppDatabase::instance().connection(), kNotesPerStep, stop.get());
        } catch (const std::exception& e) {
            Log::e(QStringLiteral("SearchIndexer"),
                   QStringLiteral("catch-up failed with ") + QString::fromUtf8(e.what()));
        }
    });
    FutureResult::deliver(done, this, [this] {
        running_ = false;
        if (again_)
            start();
    });
}

} // namespace orbit
