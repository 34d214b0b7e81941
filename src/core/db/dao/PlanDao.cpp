/*
 * Lists, counts and watches plans by status and category, and purges plans without tasks. The
 * status filter is turned into SQL in one place, statusCondition, so getAll and count agree on
 * what working and completed mean. watchFiltered runs getAll again for each refresh.
 */
#include "core/db/dao/PlanDao.h"

namespace orbit {

namespace {

// An empty result means no restriction, and callers must then leave the condition out. A plan with
// 0 of 0 entries done counts as completed, since 0 < 0 is false and 0 >= 0 is true.
std::string statusCondition(int statusFilter) {
    if (statusFilter == 1)
        return "EntryDoneNumber < EntryTotalNumber";
    if (statusFilter == 2)
        return "EntryDoneNumber >= EntryTotalNumber";
    return {};
}

} // namespace

PlanDao& AppDatabase::planDao() {
    static PlanDao dao;
    return dao;
}

std::vector<Plan> PlanDao::getAll(int statusFilter, qint64 categoryFilter) {
    std::vector<std::string> conditions;
    if (auto status = statusCondition(statusFilter); !status.empty())
        conditions.push_back(status);
    // A plan whose category is gone shows as not categorized, so the not-categorized filter lists it too.
    if (categoryFilter == 1)
        conditions.push_back("(Category = 1 OR Category NOT IN (SELECT Id FROM PlanCategories))");
    else if (categoryFilter != 0)
        conditions.push_back("Category = " + std::to_string(categoryFilter));
    std::string sql = "SELECT * FROM Plans";
    // For getAll(1, 5) this gives WHERE EntryDoneNumber < EntryTotalNumber AND Category = 5. The
    // OR condition above carries its own parentheses, as AND would otherwise bind to just one half
    // of it.
    for (std::size_t i = 0; i < conditions.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
    sql += " ORDER BY CustomOrder ASC, Id ASC";
    auto stmt = conn().prepare(sql);
    return readAll(*stmt);
}

LiveQueryPtr<std::vector<Plan>> PlanDao::watchFiltered(int statusFilter, qint64 categoryFilter) {
    // PlanCategories is watched as well because category filter 1 reads it in a subquery: removing
    // a category can bring plans into that list without any write to Plans.
    return makeLiveQuery<std::vector<Plan>>(
        {QStringLiteral("Plans"), QStringLiteral("PlanCategories")},
        [this, statusFilter, categoryFilter] { return getAll(statusFilter, categoryFilter); });
}

LiveQueryPtr<std::vector<Plan>> PlanDao::watchOne(qint64 id) {
    return makeLiveQuery<std::vector<Plan>>({QStringLiteral("Plans")}, [id] {
        auto stmt = conn().prepare("SELECT * FROM Plans WHERE Id = ?");
        stmt->bind(1, static_cast<int64_t>(id));
        return readAll(*stmt);
    });
}

qint64 PlanDao::count(int statusFilter) {
    std::string sql = "SELECT COUNT(*) FROM Plans";
    if (auto status = statusCondition(statusFilter); !status.empty())
        sql += " WHERE " + status;
    return conn().queryInt(sql);
}

int PlanDao::purgeChildless() {
    // A plan without tasks joins to one row with a NULL PlanTasks.Id; plans with tasks never
    // produce such a row.
    return purgeIds("SELECT Plans.Id FROM Plans LEFT OUTER JOIN PlanTasks ON Plans.Id = PlanTasks.PlanId "
                    "WHERE PlanTasks.Id IS NULL");
}

} // namespace orbit
