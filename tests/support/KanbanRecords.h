#pragma once

#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "core/db/records/KbComment.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"
#include "core/db/records/KbList.h"

namespace orbit::test {

// Builds kanban trees in the open database: every record gets the next id of this builder and its parents' ids,
// so a test names only what matters to it; each is added with a stamped LastModified and returned as stored.
// Touches the database only when a record is added, so a fixture may derive from it before its TestHome exists.
class KanbanRecords {
public:
    explicit KanbanRecords(qint64 lastId = 1764000000000) : lastId_(lastId) {}

    qint64 newId() { return ++lastId_; }

    KbKanban addKanban(const QString& name, qint64 templateType);
    KbList addList(qint64 kanbanId, const QString& name);
    KbCard addCard(const KbList& list, const QString& name);
    KbLabel addLabel(qint64 ownerId, const QString& name);
    KbComment addComment(const KbCard& card);
    // itemCount is the checklist's own count; the items are added separately.
    KbChecklist addChecklist(const KbCard& card, const QString& name, qint64 itemCount);
    KbChecklistItem addItem(const KbChecklist& checklist, const QString& name);

private:
    qint64 lastId_;
};

} // namespace orbit::test
