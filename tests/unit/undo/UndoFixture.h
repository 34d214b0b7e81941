#pragma once

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "core/db/records/KbComment.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"
#include "core/db/records/KbList.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/plan/PlanModel.h"
#include "core/reminder/RecordingNotifier.h"
#include "core/undo/UndoAction.h"
#include "support/KanbanRecords.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orbit::test {

// Every row of a table as "Column=value|…" in id order; LastModified is left out unless asked for.
using TableDump = std::vector<std::string>;
using DatabaseDump = std::map<std::string, TableDump>;

// A home with a plan category, a plan of three tasks (two pending and armed, one done), a board with a
// label, two lists and two cards (one with a label, a comment, a checklist of a done and an open item,
// reminders on the card and the open item), and a second board with one list; on a fake clock that the
// tests move on between steps, so every write carries a stamp of its own.
class UndoFixture : public ::testing::Test, public KanbanRecords {
public:
    static constexpr qint64 kNow = 1765000000000; // 2025-12-06
    static constexpr qint64 kHour = 3600000;

    UndoFixture();
    ~UndoFixture() override;

    // Every synchronised table, the deletion records and the pending reminders.
    DatabaseDump dump(bool withStamps);
    TableDump dumpTable(const std::string& table, bool withStamps);
    // What a successful push leaves: the deletion records are gone.
    void push();
    void tick() { clock->advance(1000); }

    TestHome home;
    ScopedFakeClock clock{kNow};
    AppDatabase& db = AppDatabase::instance();
    PlanModel::Handle planModel = PlanModel::fresh();
    RecordingNotifier* notifier = nullptr;

    PlanCategory category;
    Plan plan;
    qint64 pendingTaskId = 0;
    qint64 doneTaskId = 0;
    KbKanban kanban;
    KbLabel boardLabel;
    KbList todo;
    KbList done;
    KbCard card;
    KbCard plainCard;
    KbLabel cardLabel;
    KbComment comment;
    KbChecklist checklist;
    KbChecklistItem doneItem;
    KbChecklistItem openItem;
    KbKanban otherKanban;
    KbList otherList;
};

} // namespace orbit::test
