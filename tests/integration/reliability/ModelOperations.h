#pragma once

#include "RandomRecords.h"

#include <string>

namespace orbit::reliability {

// Random operations as the screens perform them: whole plans created, copied and deleted through
// PlanModel, kanban trees copied and deleted, cards moved and checked through KanbanModel, plan tasks
// checked off and reopened with their reminders. These touch many records at once (a cascade, a
// copied tree), where RandomRecords changes one record at a time.
class ModelOperations {
public:
    explicit ModelOperations(RandomRecords& random) : random_(random) {}

    static constexpr int kKindCount = 11;

    // One operation of kind `kind` on the active device; returns a short description for the trace.
    std::string perform(int kind);

    // Over the whole process: operations that changed something, and those that found nothing to act on
    // (so a run whose model operations stopped reaching the data shows in the summary).
    static long acted() { return acted_; }
    static long idle() { return idle_; }

private:
    std::string act(int kind);
    std::string createCustomPlan();
    std::string createEbbinghausPlan();
    std::string copyPlan();
    std::string deletePlan();
    std::string checkPlanTask();
    std::string copyKanban();
    std::string deleteKanban();
    std::string deleteList();
    std::string deleteCard();
    std::string moveCard();
    std::string checkCard();

    // A random start time within a fortnight of now.
    QDateTime randomStart();

    RandomRecords& random_;
    static inline long acted_ = 0;
    static inline long idle_ = 0;
};

} // namespace orbit::reliability
