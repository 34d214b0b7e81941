#include "core/db/dao/KbCardDao.h"

namespace orbit {

KbCardDao& AppDatabase::kbCardDao() {
    static KbCardDao dao;
    return dao;
}

} // namespace orbit
