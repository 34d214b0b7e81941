#include "core/db/dao/KbLabelDao.h"

namespace orbit {

KbLabelDao& AppDatabase::kbLabelDao() {
    static KbLabelDao dao;
    return dao;
}

} // namespace orbit
