/*
 * Ties a query to ChangeHub and reruns it when a reported change names one of its tables.
 */
#include "core/db/LiveQuery.h"

#include "core/base/Log.h"
#include "core/db/ChangeHub.h"

namespace orbit {

LiveQueryBase::LiveQueryBase(QStringList tables) : tables_(std::move(tables)) {
    connect(&ChangeHub::instance(), &ChangeHub::tablesChanged, this, &LiveQueryBase::onTablesChanged);
}

void LiveQueryBase::refresh() {
    ++runs_;
    runQuery();
    if (!error_.isEmpty())
        Log::e(QStringLiteral("LiveQuery"), QStringLiteral("run() - failed with ") + error_);
}

void LiveQueryBase::onTablesChanged(const QSet<QString>& tables) {
    for (const QString& table : tables_) {
        if (tables.contains(table)) {
            refresh();
            // Stops at the first match, so a change to several watched tables runs the query once.
            return;
        }
    }
}

} // namespace orbit
