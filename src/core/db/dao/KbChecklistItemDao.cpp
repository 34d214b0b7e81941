#include "core/db/dao/KbChecklistItemDao.h"

namespace orbit {

KbChecklistItemDao& AppDatabase::kbChecklistItemDao() {
    static KbChecklistItemDao dao;
    return dao;
}

} // namespace orbit
