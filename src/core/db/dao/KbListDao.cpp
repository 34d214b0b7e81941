#include "core/db/dao/KbListDao.h"

namespace orbit {

KbListDao& AppDatabase::kbListDao() {
    static KbListDao dao;
    return dao;
}

} // namespace orbit
