/*
 * Reads all plan categories, once or live.
 */
#include "core/db/dao/PlanCategoryDao.h"

namespace orbit {

PlanCategoryDao& AppDatabase::planCategoryDao() {
    static PlanCategoryDao dao;
    return dao;
}

std::vector<PlanCategory> PlanCategoryDao::getAll() {
    auto stmt = conn().prepare("SELECT * FROM PlanCategories ORDER BY Id DESC");
    return readAll(*stmt);
}

LiveQueryPtr<std::vector<PlanCategory>> PlanCategoryDao::watchAll() {
    // Runs getAll itself, so the live rows have the same order as a single read.
    return makeLiveQuery<std::vector<PlanCategory>>({QStringLiteral("PlanCategories")}, [this] { return getAll(); });
}

} // namespace orbit
