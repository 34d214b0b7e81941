// The weekday names over the month grid: Monday first in all three languages, each over its column.

#include "CalendarUiSupport.h"

#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarView.h"
#include "ui/calendar/CalendarWeekBarView.h"

#include <QLabel>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

// Switches the application to one language per data row, opens the calendar and compares the seven
// labels with the expected names and with the first row of grid cells. Labels are numbered 1 to 7,
// names and cells from 0, hence the day - 1.
class TestCalendarWeekBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void namesMondayFirst_data();
    void namesMondayFirst();
};

void TestCalendarWeekBar::namesMondayFirst_data() {
    QTest::addColumn<int>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("English") << int(SettingsController::AppLocale::English)
                             << QStringList{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
    QTest::newRow("Simplified Chinese") << int(SettingsController::AppLocale::SimplifiedChinese)
                                        << QStringList{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // Sunday keeps the simplified 周 in the traditional texts.
    QTest::newRow("Traditional Chinese") << int(SettingsController::AppLocale::TraditionalChinese)
                                         << QStringList{"週一", "週二", "週三", "週四", "週五", "週六", "周日"};
}

void TestCalendarWeekBar::namesMondayFirst() {
    QFETCH(int, locale);
    QFETCH(QStringList, names);
    CalendarModel::releaseKept();
    AppFixture fixture(true);
    SettingsController::getInstance().setLocale(
        SettingsController::qLocale(static_cast<SettingsController::AppLocale>(locale)));
    // The expression is evaluated anew at every try, so the tab is fetched again and no pointer
    // from before the language change is kept.
    QTRY_VERIFY(openCalendar(fixture) && openCalendar(fixture)->weekBar()->label(1)->text() == names[0]);
    TabCalendarView* tab = openCalendar(fixture);
    // Until the grid is laid out, the cells have no width and the positions below mean nothing.
    QTRY_VERIFY(tab->grid()->cells().front()->width() > 0);
    for (int day = 1; day <= 7; ++day) {
        QLabel* label = tab->weekBar()->label(day);
        QCOMPARE(label->text(), names[day - 1]);
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        // Over its column: the name's centre lies within the column's cell.
        const CalendarDayCell* cell = tab->grid()->cells()[std::size_t(day - 1)];
        // Label and cell have different parents, so both are mapped to the tab before their x
        // positions are compared.
        const int centre = label->mapTo(tab, label->rect().center()).x();
        const QRect column(cell->mapTo(tab, QPoint(0, 0)), cell->size());
        // Centres may differ by up to 3 pixels, which leaves room for rounding of the column
        // widths.
        QVERIFY2(std::abs(centre - column.center().x()) <= 3, qPrintable(label->text()));
        // The name must fit its label without being cut off, in every language.
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width());
    }
    // The settings object is shared by the whole process, so the language is put back to English
    // for the next row.
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
    CalendarModel::releaseKept();
}

QTEST_MAIN(TestCalendarWeekBar)
#include "tst_calendarweekbar.moc"
