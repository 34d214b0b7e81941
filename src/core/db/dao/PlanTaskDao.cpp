#include "core/db/dao/PlanTaskDao.h"

namespace orbit {

PlanTaskDao& AppDatabase::planTaskDao() {
    static PlanTaskDao dao;
    return dao;
}

} // namespace orbit
