#include "core/db/dao/KbKanbanDao.h"

namespace orbit {

KbKanbanDao& AppDatabase::kbKanbanDao() {
    static KbKanbanDao dao;
    return dao;
}

} // namespace orbit
