#pragma once

// Shared by the plan screens' fixtures: the plan tab opened in the application window, the date and
// time pickers answered through their buttons, plans made through the model.

#include "UiTestSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/plan/PlanModel.h"
#include "ui/common/NumberWheel.h"
#include "ui/plan/TabPlanView.h"
#include "ui/shell/MainView.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

namespace orbit::test {

inline TabPlanView* openPlanTab(AppFixture& fixture) {
    fixture.screen<MainView>()->select(MainView::plan);
    return qobject_cast<TabPlanView*>(fixture.screen<MainView>()->currentTab());
}

inline QPushButton* pushButton(QWidget* root, const QString& name) {
    return root ? root->findChild<QPushButton*>(name) : nullptr;
}

inline qint64 planIdOfRow(qint64 row) {
    return AppDatabase::instance().connection().queryInt("SELECT Id FROM Plans WHERE rowid = " + std::to_string(row));
}

// Waits for the overlay called `name` to be the topmost one.
inline OverlayDialog* waitForOverlay(const QString& name) {
    for (int i = 0; i < 100; ++i) {
        OverlayDialog* top = OverlayDialog::topmost();
        if (top && top->objectName() == name && top->isVisible())
            return top;
        QTest::qWait(20);
    }
    return nullptr;
}

// Answers an open date picker with `date`; false when none opened.
inline bool answerDate(const QDate& date) {
    OverlayDialog* picker = waitForOverlay(QStringLiteral("datePicker"));
    if (!picker)
        return false;
    picker->findChild<QCalendarWidget*>()->setSelectedDate(date);
    QTest::mouseClick(pushButton(picker, QStringLiteral("pickerOk")), Qt::LeftButton);
    return true;
}

inline bool answerTime(int hour, int minute) {
    OverlayDialog* picker = waitForOverlay(QStringLiteral("timePicker"));
    if (!picker)
        return false;
    picker->findChild<NumberWheel*>(QStringLiteral("timePickerHour"))->setValue(hour);
    picker->findChild<NumberWheel*>(QStringLiteral("timePickerMinute"))->setValue(minute);
    QTest::mouseClick(pushButton(picker, QStringLiteral("pickerOk")), Qt::LeftButton);
    return true;
}

inline QDateTime localTime(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

} // namespace orbit::test
