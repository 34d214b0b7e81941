// The shared views: dialog frame sizes and closing, the busy mask, toast, snack bar, time input,
// pickers, terms dialog, context menus and the bottom sheet.

#include "UiTestSupport.h"

#include "core/base/FakeClock.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BottomSheet.h"
#include "ui/common/BusyMask.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconText.h"
#include "ui/common/NumberWheel.h"
#include "ui/common/Prompts.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TermsDialog.h"
#include "ui/common/TimeInputView.h"
#include "ui/common/TitledDialog.h"
#include "ui/common/Toast.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {
QPushButton* button(QWidget* root, const QString& name) {
    return root->findChild<QPushButton*>(name);
}
} // namespace

class TestCommonViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void dialogSizesFollowTheWindow_data();
    void dialogSizesFollowTheWindow();
    void dialogClosesOnlyByItsCloseButton();
    void maskReplacesAndSwallowsInput();
    void toastSitsAtSixtyPercentAndPassesInput();
    void snackBarOnlyForShownViews();
    void timeInputStartsAtWholeHoursAndMinutes_data();
    void timeInputStartsAtWholeHoursAndMinutes();
    void iconTextElidesOnOneLine();
    void pickDateTimeStartsAtNextHalfHourAndChainsTimePicker();
    void pickersCallNothingWhenDismissedOrViewGone_data();
    void pickersCallNothingWhenDismissedOrViewGone();
    void termsDialogShowsIndicatorUntilTextArrives_data();
    void termsDialogShowsIndicatorUntilTextArrives();
    void contextMenuOpensByRightClickAndLongPress();
    void bottomSheetSlidesUpWithGivenFractions();
    void screenshots();
};

void TestCommonViews::dialogSizesFollowTheWindow_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("small") << int(DialogSize::small) << QSize(512, 432);
    QTest::newRow("medium") << int(DialogSize::medium) << QSize(768, 648);
    QTest::newRow("large") << int(DialogSize::large) << QSize(1280, 720);
}

void TestCommonViews::dialogSizesFollowTheWindow() {
    QFETCH(int, size);
    QFETCH(QSize, expected);
    AppFixture fixture(false);
    auto* dialog =
        new TitledDialog(fixture.app, new QLabel(QStringLiteral("body")), DialogSize(size), QStringLiteral("T"));
    dialog->present();
    settle();
    QCOMPARE(dialog->panel()->size(), expected);
    QCOMPARE(dialog->panel()->geometry().center(), QRect(QPoint(0, 0), QSize(1280, 720)).center());
    QVERIFY(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
    QCOMPARE(dialog->titleLabel()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    dialog->close();
}

void TestCommonViews::dialogClosesOnlyByItsCloseButton() {
    AppFixture fixture(false);
    int closed = 0;
    auto* dialog = new TitledDialog(fixture.app, new QLabel(QStringLiteral("body")), DialogSize::small,
                                    QStringLiteral("Title"), nullptr, [&closed] { ++closed; });
    QPointer<TitledDialog> guard(dialog);
    dialog->present();
    settle();
    // A click on the scrim outside the panel leaves it open.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    QVERIFY(guard && guard->isVisible());
    QCOMPARE(closed, 0);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    QCOMPARE(closed, 1);
    QCOMPARE(OverlayDialog::topmost(), nullptr);
}

void TestCommonViews::maskReplacesAndSwallowsInput() {
    AppFixture fixture(false);
    BusyMask::dispose(); // nothing shown: no effect
    QCOMPARE(BusyMask::current(), nullptr);
    QPointer<BusyMask> first = BusyMask::show(fixture.app, QStringLiteral("one"));
    QPointer<BusyMask> second = BusyMask::show(fixture.app, QStringLiteral("two"));
    QCOMPARE(BusyMask::current(), second.data());
    QTRY_VERIFY(!first);
    QCOMPARE(fixture.window->findChildren<BusyMask*>().size(), 1);
    QCOMPARE(second->message(), QStringLiteral("two"));
    QCOMPARE(second->geometry(), fixture.window->rect());
    // Clicks and keys stop at the mask.
    auto* welcome = fixture.app->currentScreen();
    auto* check = welcome->findChild<QCheckBox*>(QStringLiteral("agreementCheck"));
    const bool before = check->isChecked();
    QTest::mouseClick(second, Qt::LeftButton, {}, second->mapFromGlobal(check->mapToGlobal(QPoint(8, 8))));
    QTest::keyClick(second, Qt::Key_Tab);
    QTest::keyClick(second, Qt::Key_Space);
    QCOMPARE(check->isChecked(), before);
    BusyMask::dispose();
    QTRY_VERIFY(!second);
    QCOMPARE(BusyMask::current(), nullptr);
}

void TestCommonViews::toastSitsAtSixtyPercentAndPassesInput() {
    AppFixture fixture(false);
    QLabel* toast = Toast::show(fixture.app, QStringLiteral("Hello"));
    QLabel* second = Toast::show(fixture.app, QStringLiteral("Again"));
    QVERIFY(toast && second);
    QCOMPARE(toast->y(), 432);
    QVERIFY(qAbs(toast->x() + toast->width() / 2 - 640) <= 1);
    QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(fixture.window->findChildren<QLabel*>(QStringLiteral("toast")).size(), 2);
}

void TestCommonViews::snackBarOnlyForShownViews() {
    AppFixture fixture(false);
    QWidget hidden;
    QCOMPARE(SnackBar::show(&hidden, QStringLiteral("nobody sees me")), nullptr);
    SnackBar* bar = SnackBar::show(fixture.app, QStringLiteral("Copied to clipboard"));
    QVERIFY(bar);
    QCOMPARE(bar->text(), QStringLiteral("Copied to clipboard"));
    QCOMPARE(bar->geometry().bottom(), fixture.window->height() - 1);
    QCOMPARE(bar->width(), fixture.window->width());
    QPointer<SnackBar> old(bar);
    SnackBar::show(fixture.app, QStringLiteral("next"));
    QTRY_VERIFY(!old);
}

void TestCommonViews::timeInputStartsAtWholeHoursAndMinutes_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::newRow("1h30") << qint64(5400000) << 1 << 30;
    QTest::newRow("zero") << qint64(0) << 0 << 0;
    QTest::newRow("seconds dropped") << qint64(3599999) << 0 << 59;
    QTest::newRow("a whole day") << qint64(86400000) << 24 << 0;
}

void TestCommonViews::timeInputStartsAtWholeHoursAndMinutes() {
    QFETCH(qint64, ms);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    TimeInputView view(ms);
    QCOMPARE(view.hours(), hours);
    QCOMPARE(view.minutes(), minutes);
    QCOMPARE(view.hourWheel()->maximum(), 24);
    QCOMPARE(view.minuteWheel()->maximum(), 59);
    QCOMPARE(view.hourWheel()->size(), QSize(100, 150));
    // The wheels turn by key and stop at their ends.
    view.show();
    QTest::keyClick(view.minuteWheel(), Qt::Key_Down);
    QCOMPARE(view.minutes(), qMin(59, minutes + 1));
    QTest::keyClick(view.hourWheel(), Qt::Key_End);
    QTest::keyClick(view.hourWheel(), Qt::Key_Down);
    QCOMPARE(view.hours(), 24);
    QCOMPARE(view.milliseconds(), 24 * 3600000LL + view.minutes() * 60000LL);
}

void TestCommonViews::iconTextElidesOnOneLine() {
    IconText text(QStringLiteral("A rather long caption that cannot fit"), QStringLiteral("alarm"),
                  TextStyle::bodyMedium);
    QCOMPARE(text.sizeHint().height(), qMax(qRound(14 * 1.1), QFontMetrics(text.font()).height()));
    text.resize(80, text.sizeHint().height());
    const QImage image = text.grab().toImage();
    QCOMPARE(image.width() > 0, true);
    QVERIFY(text.minimumSizeHint().width() < 80);
}

void TestCommonViews::pickDateTimeStartsAtNextHalfHourAndChainsTimePicker() {
    AppFixture fixture(false);
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 7, 42));
    ScopedFakeClock clock(now.toMSecsSinceEpoch());
    QDateTime picked;
    ui::Prompts::pickDateTime(fixture.app, 0, [&picked](QDateTime value) { picked = value; });
    settle();
    auto* datePicker = OverlayDialog::topmost();
    QVERIFY(datePicker);
    auto* calendar = datePicker->findChild<QCalendarWidget*>();
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 10));
    QCOMPARE(calendar->minimumDate(), QDate(2026, 3, 10).addDays(-36500));
    QCOMPARE(calendar->maximumDate(), QDate(2026, 3, 10).addDays(36500));
    calendar->setSelectedDate(QDate(2026, 3, 12));
    QTest::mouseClick(button(datePicker, QStringLiteral("pickerOk")), Qt::LeftButton);
    settle();
    auto* timePicker = OverlayDialog::topmost();
    QVERIFY(timePicker && timePicker != datePicker);
    auto* hour = timePicker->findChild<NumberWheel*>(QStringLiteral("timePickerHour"));
    auto* minute = timePicker->findChild<NumberWheel*>(QStringLiteral("timePickerMinute"));
    QCOMPARE(hour->value(), 10);
    QCOMPARE(minute->value(), 30);
    minute->setValue(45);
    QTest::mouseClick(button(timePicker, QStringLiteral("pickerOk")), Qt::LeftButton);
    QCOMPARE(picked, QDateTime(QDate(2026, 3, 12), QTime(10, 45)));
}

void TestCommonViews::pickersCallNothingWhenDismissedOrViewGone_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("date picker cancelled") << "cancelDate";
    QTest::newRow("time picker cancelled") << "cancelTime";
    QTest::newRow("view gone while picking") << "viewGone";
}

void TestCommonViews::pickersCallNothingWhenDismissedOrViewGone() {
    QFETCH(QString, ending);
    AppFixture fixture(false);
    auto* view = new QWidget(fixture.app);
    view->show();
    int calls = 0;
    ui::Prompts::pickDateTime(view, QDateTime(QDate(2026, 5, 1), QTime(9, 15, 30)).toMSecsSinceEpoch(),
                              [&calls](QDateTime) { ++calls; });
    settle();
    auto* datePicker = OverlayDialog::topmost();
    QCOMPARE(datePicker->findChild<QCalendarWidget*>()->selectedDate(), QDate(2026, 5, 1));
    if (ending == QLatin1String("cancelDate")) {
        QTest::mouseClick(button(datePicker, QStringLiteral("pickerCancel")), Qt::LeftButton);
        settle();
        QCOMPARE(OverlayDialog::topmost(), nullptr);
    } else {
        QTest::mouseClick(button(datePicker, QStringLiteral("pickerOk")), Qt::LeftButton);
        settle();
        auto* timePicker = OverlayDialog::topmost();
        QVERIFY(timePicker);
        QCOMPARE(timePicker->findChild<NumberWheel*>(QStringLiteral("timePickerMinute"))->value(), 15);
        if (ending == QLatin1String("viewGone"))
            delete view;
        QTest::mouseClick(button(timePicker, ending == QLatin1String("viewGone") ? QStringLiteral("pickerOk")
                                                                                 : QStringLiteral("pickerCancel")),
                          Qt::LeftButton);
    }
    settle();
    QCOMPARE(calls, 0);
}

void TestCommonViews::termsDialogShowsIndicatorUntilTextArrives_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("loading");
    QTest::newRow("text arrives") << true << "<h1>Terms</h1><p>Be kind.</p>" << false;
    QTest::newRow("request fails") << false << "" << true;
}

void TestCommonViews::termsDialogShowsIndicatorUntilTextArrives() {
    QFETCH(bool, ok);
    QFETCH(QString, data);
    QFETCH(bool, loading);
    AppFixture fixture(false, QStringLiteral("zh"));
    fixture.gateway->script(QStringLiteral("getTerms"),
                            ok ? FakeServerGateway::ok(data.toStdString()) : FakeServerGateway::refused(-9));
    ui::Prompts::showTerms(fixture.app, false);
    settle(100);
    auto* dialog = qobject_cast<TermsDialog*>(OverlayDialog::topmost());
    QVERIFY(dialog);
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("《隐私条款》"));
    QCOMPARE(dialog->panel()->size(), QSize(768, 648));
    QCOMPARE(fixture.gateway->calls().last(), QStringLiteral("getTerms privacy,zh-Hans-CN"));
    QTRY_COMPARE(dialog->isLoading(), loading);
    if (!loading)
        QVERIFY(dialog->browser()->toPlainText().contains(QStringLiteral("Be kind.")));
}

void TestCommonViews::contextMenuOpensByRightClickAndLongPress() {
    AppFixture fixture(false);
    auto* target = new QWidget(fixture.app);
    target->setGeometry(100, 100, 200, 100);
    target->show();
    QStringList chosen;
    ContextMenu::attach(target, [&chosen](QMenu* menu, const QPoint&) {
        menu->addAction(QStringLiteral("Delete"), [&chosen] { chosen << QStringLiteral("Delete"); });
    });
    int clicks = 0;
    QObject::connect(target, &QObject::destroyed, [] {});
    // Right click.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20), target->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(target, &rightClick);
    QMenu* menu = ContextMenu::lastMenu();
    QVERIFY(menu);
    menu->actions().first()->trigger();
    menu->close();
    QCOMPARE(chosen, QStringList{QStringLiteral("Delete")});
    // Long press: held for half a second without moving.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(30, 30));
    QTRY_VERIFY(ContextMenu::lastMenu());
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(30, 30));
    ContextMenu::lastMenu()->close();
    // A short click opens nothing.
    settle();
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(30, 30));
    settle(ContextMenu::kLongPressMs + 100);
    QCOMPARE(ContextMenu::lastMenu(), nullptr);
    Q_UNUSED(clicks);
}

void TestCommonViews::bottomSheetSlidesUpWithGivenFractions() {
    AppFixture fixture(false);
    auto* sheet = new BottomSheet(fixture.app, new QLabel(QStringLiteral("sheet")), 0.5, 0.6);
    QPointer<BottomSheet> guard(sheet);
    sheet->present();
    QTRY_COMPARE(sheet->panel()->geometry(), QRect(320, 288, 640, 432));
    // The scrim closes a sheet.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(!guard);
}

void TestCommonViews::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    fixture.gateway->setDefault(
        QStringLiteral("getTerms"),
        FakeServerGateway::ok("<h2>Service Agreement</h2><p>These terms govern the use of Orbit.</p>"));
    screenshotAllVariants(fixture, QStringLiteral("terms"), [&] { ui::Prompts::showTerms(fixture.app, true); });
    screenshotAllVariants(fixture, QStringLiteral("date_picker"),
                          [&] { ui::Prompts::pickDate(fixture.app, QDate(2026, 3, 10), {}); });
    screenshotAllVariants(fixture, QStringLiteral("time_picker"), [&] {
        ui::Prompts::pickDateTime(fixture.app, QDateTime(QDate(2026, 3, 10), QTime(9, 30)).toMSecsSinceEpoch(), {});
        settle();
        OverlayDialog::topmost()->findChild<QPushButton*>(QStringLiteral("pickerOk"))->click();
    });
    screenshotAllVariants(
        fixture, QStringLiteral("mask_toast_snack"),
        [&] {
            BusyMask::show(fixture.app,
                           QCoreApplication::translate("orbit::EmailLoginForm", "Synchronizing data with server..."));
            Toast::show(fixture.app, QStringLiteral("Toast message"));
            SnackBar::show(fixture.app, QCoreApplication::translate("orbit::TabAboutView", "Copied to clipboard"));
        },
        [] { BusyMask::dispose(); });
    screenshotAllVariants(fixture, QStringLiteral("bottom_sheet"), [&] {
        auto* body = new TimeInputView(5400000);
        (new BottomSheet(fixture.app, body, 0.6, 0.5))->present();
    });
}

QTEST_MAIN(TestCommonViews)
#include "tst_commonviews.moc"
