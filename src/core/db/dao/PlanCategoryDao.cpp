#include "core/db/dao/PlanCategoryDao.h"

namespace orbit {

PlanCategoryDao& AppDatabase::planCategoryDao() {
    static PlanCategoryDao dao;
    return dao;
}

} // namespace orbit
