#include "core/db/dao/PlanDao.h"

namespace orbit {

PlanDao& AppDatabase::planDao() {
    static PlanDao dao;
    return dao;
}

} // namespace orbit
