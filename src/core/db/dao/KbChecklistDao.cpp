#include "core/db/dao/KbChecklistDao.h"

namespace orbit {

KbChecklistDao& AppDatabase::kbChecklistDao() {
    static KbChecklistDao dao;
    return dao;
}

} // namespace orbit
