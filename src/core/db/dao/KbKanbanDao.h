#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/KbKanban.h"

#include <vector>

namespace orbit {

// KbKanbans. A kanban is active while it is ordinary (TemplateType 0), not archived and not completed
// (Status 2); an ordinary kanban that is archived or completed is listed as archived; every other
// template type is a template.
class KbKanbanDao : public SyncDao<KbKanban> {
public:
    using Rows = std::vector<KbKanban>;

    // The list of a section of the Kanban tab: 1 active, 2 archived, 3 templates; any other value is
    // logged and lists every ordinary kanban.
    LiveQueryPtr<Rows> watchPerType(int type);
    LiveQueryPtr<Rows> watchActive();
    LiveQueryPtr<Rows> watchArchived();
    // Template types 1 and 2 only; getAllTemplates also finds any other non-zero type.
    LiveQueryPtr<Rows> watchTemplates();
    LiveQueryPtr<Rows> watchAll();
    Rows getAllTemplates();
};

} // namespace orbit
