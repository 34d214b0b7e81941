#include "core/db/dao/KbCommentDao.h"

namespace orbit {

KbCommentDao& AppDatabase::kbCommentDao() {
    static KbCommentDao dao;
    return dao;
}

} // namespace orbit
