#pragma once

// Shared by the calendar's widget tests: local times, the Calendar destination, and what the calendar
// asks the editors to open.

#include "UiTestSupport.h"

#include "core/calendar/CalendarModel.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "ui/calendar/TabCalendarView.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/plan/PlanEditorLauncher.h"
#include "ui/shell/MainView.h"

#include <QDateTime>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace orbit::test {

// The calendar's days are local days: the tests run in a zone with daylight-saving changes.
inline bool useBerlinTime() {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return true;
}

inline qint64 localMs(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms)).toMSecsSinceEpoch();
}

inline TabCalendarView* openCalendar(AppFixture& fixture) {
    auto* main = fixture.screen<MainView>();
    if (main->selectedIndex() != MainView::calendar)
        main->select(MainView::calendar);
    return qobject_cast<TabCalendarView*>(main->currentTab());
}

struct PlanRequest {
    qint64 planId = 0;
    qint64 taskId = 0;
};

// Records what the screens ask the card and plan editors to open, instead of opening them.
class EditorRequests {
public:
    EditorRequests() {
        CardEditorLauncher::setOpenerForTests(
            [this](QWidget*, const CardEditorRequest& request) { cards.push_back(request); });
        PlanEditorLauncher::setOpenerForTests([this](QWidget*, qint64 planId, qint64 taskId) {
            plans.push_back({planId, taskId});
        });
    }
    ~EditorRequests() {
        CardEditorLauncher::setOpenerForTests({});
        PlanEditorLauncher::setOpenerForTests({});
    }
    EditorRequests(const EditorRequests&) = delete;
    EditorRequests& operator=(const EditorRequests&) = delete;

    int count() const { return int(cards.size() + plans.size()); }

    std::vector<CardEditorRequest> cards;
    std::vector<PlanRequest> plans;
};

} // namespace orbit::test
