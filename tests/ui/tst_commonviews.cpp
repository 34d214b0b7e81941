// The shared views: dialog frame sizes and closing, the busy mask, toast, snack bar, time input,
// pickers, terms dialog, context menus and the bottom sheet; the typed styles, text shown as written,
// length limits that bind typing only, and failed actions.

#include "UiTestSupport.h"

#include "core/base/FakeClock.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BottomSheet.h"
#include "ui/common/BusyMask.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/GlyphCache.h"
#include "ui/common/IconProvider.h"
#include "ui/common/IconText.h"
#include "ui/common/LabelTextFieldView.h"
#include "ui/common/NumberWheel.h"
#include "ui/common/PlainText.h"
#include "ui/common/Prompts.h"
#include "ui/common/RemoteHtmlView.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TermsDialog.h"
#include "ui/common/TextField.h"
#include "ui/common/TimeInputView.h"
#include "ui/common/TitledDialog.h"
#include "ui/common/Toast.h"
#include "ui/common/UnavailableView.h"
#include "ui/shell/TabHeader.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdlib>
#include <stdexcept>

using namespace orbit;
using namespace orbit::test;

namespace {
// Finds a button by its object name, not its caption, so the tests do not depend on the language.
// The result is null when there is no such button.
QPushButton* button(QWidget* root, const QString& name) {
    return root->findChild<QPushButton*>(name);
}

// The colour of a glyph's most opaque pixel (its edges are blended with nothing).
QColor inkOf(const QImage& image) {
    // Stays an invalid colour if no pixel has any opacity, since the comparison below is strict
    // and starts from 0. Among equally opaque pixels the first one met wins, going row by row from
    // the top.
    QColor ink;
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > alpha) {
                alpha = qAlpha(pixel);
                ink = QColor::fromRgba(pixel);
            }
        }
    }
    return ink;
}

// Equal but for the rounding of blending with transparent pixels.
bool nearlySame(const QColor& a, const QColor& b) {
    // Each of the three channels may be off by up to 3: 200 against 197 passes, 200 against 196
    // does not. Alpha is left out, as the pixel from inkOf need not be fully opaque.
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}
} // namespace

// Apart from a few tests of single widgets, each test builds an AppFixture with a 1280 by 720
// window and places the view under test in it. The expected sizes and positions in pixels are
// worked out from that window. Overlays are reached through static lookups such as
// OverlayDialog::topmost(), and checks that depend on showing, closing or deferred deletion wait
// with QTRY until the event loop has done its work.
class TestCommonViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all other tests. Dates built here from a QDate and a QTime are in local
    // time, so the zone is fixed to get the same results on every machine. tzset makes the C
    // library read the changed variable.
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void dialogSizesFollowTheWindow_data();
    void dialogSizesFollowTheWindow();
    void dialogClosesOnlyByItsCloseButton();
    void enterPressesOnlyTheChosenButton_data();
    void enterPressesOnlyTheChosenButton();
    void maskReplacesAndSwallowsInput();
    void toastSitsAtSixtyPercentAndPassesInput();
    void snackBarOnlyForShownViews();
    void timeInputStartsAtWholeHoursAndMinutes_data();
    void timeInputStartsAtWholeHoursAndMinutes();
    void iconTextElidesOnOneLine();
    void pickDateTimeStartsAtNextHalfHourAndChainsTimePicker();
    void pickersAreDrivenByTheKeyboard();
    void pickersCallNothingWhenDismissedOrViewGone_data();
    void pickersCallNothingWhenDismissedOrViewGone();
    void termsDialogShowsIndicatorUntilTextArrives_data();
    void termsDialogShowsIndicatorUntilTextArrives();
    void contextMenuOpensByRightClickAndLongPress();
    void bottomSheetSlidesUpWithGivenFractions();
    void typedStylesChangeTheLook_data();
    void typedStylesChangeTheLook();
    void userTextIsShownAsWritten_data();
    void userTextIsShownAsWritten();
    void sharedViewsShowTextAsWritten_data();
    void sharedViewsShowTextAsWritten();
    void remoteHtmlLoadsNothingFromThisMachine();
    void lengthLimitBindsTypingNotTheProgram_data();
    void lengthLimitBindsTypingNotTheProgram();
    void aThrowingWriteKeepsTheDialogOpenAndSaysSo_data();
    void aThrowingWriteKeepsTheDialogOpenAndSaysSo();
    void glyphIconDrawsEachStateInItsColour_data();
    void glyphIconDrawsEachStateInItsColour();
    void keptGlyphsAreReadBackAndDamagedOnesDrawnAgain();
    void screenshots();
};

// The sizes are shares of the 1280 by 720 window. Small is 40% by 60%: 1280 * 0.4 = 512 and 720 *
// 0.6 = 432. Medium is 60% by 90%, which gives 768 by 648, and large fills the window.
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
    QTRY_VERIFY(dialog->isVisible());
    // Waits for the size, because the panel may get its final geometry only after the dialog has
    // become visible.
    QTRY_COMPARE(dialog->panel()->size(), expected);
    // The panel must be centred in the window. Comparing the centres of two rectangles applies the
    // same integer rounding to both sides.
    QCOMPARE(dialog->panel()->geometry().center(), QRect(QPoint(0, 0), QSize(1280, 720)).center());
    QVERIFY(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
    QCOMPARE(dialog->titleLabel()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    dialog->close();
}

// Counts calls of the close callback to tell a click that is ignored from one that closes the
// dialog.
void TestCommonViews::dialogClosesOnlyByItsCloseButton() {
    AppFixture fixture(false);
    int closed = 0;
    auto* dialog = new TitledDialog(fixture.app, new QLabel(QStringLiteral("body")), DialogSize::small,
                                    QStringLiteral("Title"), nullptr, [&closed] { ++closed; });
    // Turns null when the dialog is deleted. The checks below need that, since the raw pointer
    // must not be used once the close button has been clicked.
    QPointer<TitledDialog> guard(dialog);
    dialog->present();
    QTRY_VERIFY(dialog->isVisible());
    // A click on the scrim outside the panel leaves it open (a close would be handled at once).
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();
    QVERIFY(guard && guard->isVisible());
    QCOMPARE(closed, 0);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!guard);
    // The callback runs once for one close, not a second time when the dialog is destroyed. After
    // that no overlay may be left registered as topmost.
    QCOMPARE(closed, 1);
    QCOMPARE(OverlayDialog::topmost(), nullptr);
}

void TestCommonViews::enterPressesOnlyTheChosenButton_data() {
    QTest::addColumn<bool>("confirmIsDefault");
    QTest::addColumn<bool>("focusOnDiscard");
    QTest::addColumn<int>("expectedConfirms");
    QTest::addColumn<int>("expectedDiscards");
    // A dialog whose first button throws work away, like a new card's "Abandon": QDialog would make it the
    // default on showing, and Enter in the text field would press it.
    QTest::newRow("no default: Enter in the field presses nothing") << false << false << 0 << 0;
    QTest::newRow("a chosen default: Enter in the field presses it") << true << false << 1 << 0;
    QTest::newRow("a focused button: Enter presses that one") << true << true << 0 << 1;
}

// Builds a body with a button on either side of a text field, sets the focus, and counts which
// button the Enter keys reach.
void TestCommonViews::enterPressesOnlyTheChosenButton() {
    QFETCH(bool, confirmIsDefault);
    QFETCH(bool, focusOnDiscard);
    QFETCH(int, expectedConfirms);
    QFETCH(int, expectedDiscards);
    AppFixture fixture(false);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    auto* discard = new QPushButton(QStringLiteral("Abandon"), body);
    auto* field = new QLineEdit(body);
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), body);
    // Set before the body goes into the dialog, so the choice has to survive both the move into
    // the dialog and its being shown.
    confirm->setDefault(confirmIsDefault);
    layout->addWidget(discard);
    layout->addWidget(field);
    layout->addWidget(confirm);
    int confirms = 0;
    int discards = 0;
    connect(confirm, &QPushButton::clicked, body, [&confirms] { ++confirms; });
    connect(discard, &QPushButton::clicked, body, [&discards] { ++discards; });
    auto* dialog = new TitledDialog(fixture.app, body, DialogSize::small, QStringLiteral("Edit"));
    QPointer<TitledDialog> guard(dialog);
    dialog->present();
    QTRY_VERIFY(dialog->isVisible());
    QWidget* focus = focusOnDiscard ? static_cast<QWidget*>(discard) : field;
    focus->setFocus();
    // A key event acts as a user's would only if the widget really has the focus, so the test
    // waits for it before typing.
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    // The main Return key and the Enter key of the number pad are different key codes and have to
    // behave alike. Each is pressed once, hence the factor of 2 in the expected counts.
    QTest::keyClick(focus, Qt::Key_Return);
    QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(confirms, expectedConfirms * 2);
    QCOMPARE(discards, expectedDiscards * 2);
    // Enter must not close the dialog either, whichever button it pressed.
    QVERIFY(guard && guard->isVisible());
    dialog->close();
}

// There is one busy mask at a time: showing another replaces the one before, and the new one
// covers the whole window.
void TestCommonViews::maskReplacesAndSwallowsInput() {
    AppFixture fixture(false);
    BusyMask::dispose(); // nothing shown: no effect
    QCOMPARE(BusyMask::current(), nullptr);
    // Kept in QPointers because showing the second mask deletes the first, possibly a little
    // later. current() must name the new one at once, while the old one is given time to go.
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
    // Aims at the check box lying under the mask: its position is taken to screen coordinates and
    // back into those of the mask. The event is delivered to the mask, and must not be handed on.
    QTest::mouseClick(second, Qt::LeftButton, {}, second->mapFromGlobal(check->mapToGlobal(QPoint(8, 8))));
    // Tab followed by Space would move the focus to a control and switch it, if the keys went
    // through to the screen below.
    QTest::keyClick(second, Qt::Key_Tab);
    QTest::keyClick(second, Qt::Key_Space);
    QCOMPARE(check->isChecked(), before);
    BusyMask::dispose();
    QTRY_VERIFY(!second);
    QCOMPARE(BusyMask::current(), nullptr);
}

// Two toasts may be on screen together, unlike masks and snack bars, where a new one replaces the
// old.
void TestCommonViews::toastSitsAtSixtyPercentAndPassesInput() {
    AppFixture fixture(false);
    QLabel* toast = Toast::show(fixture.app, QStringLiteral("Hello"));
    QLabel* second = Toast::show(fixture.app, QStringLiteral("Again"));
    QVERIFY(toast && second);
    // 60% of the window height: 720 * 0.6 = 432, measured to the top edge of the toast.
    QCOMPARE(toast->y(), 432);
    // Centred on the window, whose middle is at 640. Halving an odd width drops half a pixel, so a
    // difference of 1 is accepted.
    QVERIFY(qAbs(toast->x() + toast->width() / 2 - 640) <= 1);
    // With this attribute Qt passes mouse events on to whatever lies beneath, so a toast never
    // blocks the controls it covers.
    QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(fixture.window->findChildren<QLabel*>(QStringLiteral("toast")).size(), 2);
}

void TestCommonViews::snackBarOnlyForShownViews() {
    AppFixture fixture(false);
    // Never shown, so no one could read a message on it. show() reports this by returning null,
    // and callers have to expect that.
    QWidget hidden;
    QCOMPARE(SnackBar::show(&hidden, QStringLiteral("nobody sees me")), nullptr);
    SnackBar* bar = SnackBar::show(fixture.app, QStringLiteral("Copied to clipboard"));
    QVERIFY(bar);
    QCOMPARE(bar->text(), QStringLiteral("Copied to clipboard"));
    // The bar sits flush with the lower edge. QRect::bottom() is the last row inside the
    // rectangle, so for a height of 720 it is 719.
    QCOMPARE(bar->geometry().bottom(), fixture.window->height() - 1);
    QCOMPARE(bar->width(), fixture.window->width());
    QPointer<SnackBar> old(bar);
    SnackBar::show(fixture.app, QStringLiteral("next"));
    // Showing the next bar removes the one before. Waiting for the guard to turn null shows that
    // it is deleted, not just hidden.
    QTRY_VERIFY(!old);
}

// The time is cut down to whole minutes, not rounded: 3599999 ms is one millisecond short of an
// hour and gives 0 h 59 min. A whole day is shown as 24 h 0 min and does not wrap round to 0.
void TestCommonViews::timeInputStartsAtWholeHoursAndMinutes_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::newRow("1h30") << qint64(5400000) << 1 << 30;
    QTest::newRow("zero") << qint64(0) << 0 << 0;
    QTest::newRow("seconds dropped") << qint64(3599999) << 0 << 59;
    QTest::newRow("a whole day") << qint64(86400000) << 24 << 0;
}

// Checks the starting values, then drives the wheels through the accessibility interface and the
// keyboard, which must both end up in the same values.
void TestCommonViews::timeInputStartsAtWholeHoursAndMinutes() {
    QFETCH(qint64, ms);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    TimeInputView view(ms);
    QCOMPARE(view.hours(), hours);
    QCOMPARE(view.minutes(), minutes);
    // The hour wheel goes up to 24, not 23, because this is a duration and a full day has to be
    // possible.
    QCOMPARE(view.hourWheel()->maximum(), 24);
    QCOMPARE(view.minuteWheel()->maximum(), 59);
    QCOMPARE(view.hourWheel()->size(), QSize(100, 150));
    // Screen readers read and set the wheels as spin boxes.
    QAccessibleInterface* wheel = QAccessible::queryAccessibleInterface(view.minuteWheel());
    QVERIFY(wheel);
    QCOMPARE(wheel->role(), QAccessible::SpinBox);
    QCOMPARE(wheel->text(QAccessible::Name), QStringLiteral("minute"));
    QCOMPARE(wheel->text(QAccessible::Value), QString::number(minutes));
    QVERIFY(wheel->valueInterface());
    QCOMPARE(wheel->valueInterface()->currentValue().toInt(), minutes);
    QCOMPARE(wheel->valueInterface()->maximumValue().toInt(), 59);
    // Writing through the accessibility interface has to reach the view itself, not just the value
    // that is read out.
    wheel->valueInterface()->setCurrentValue(7);
    QCOMPARE(view.minutes(), 7);
    // Puts the row's own value back, as the key checks below count from it.
    view.minuteWheel()->setValue(minutes);
    // The wheels turn by key and stop at their ends.
    view.show();
    QTest::keyClick(view.minuteWheel(), Qt::Key_Down);
    // Down raises the value by one. In the row that starts at 59 minutes it stays at 59, so the
    // wheel neither wraps to 0 nor carries into the hours.
    QCOMPARE(view.minutes(), qMin(59, minutes + 1));
    // End jumps to the maximum of 24, and the Down after it must change nothing.
    QTest::keyClick(view.hourWheel(), Qt::Key_End);
    QTest::keyClick(view.hourWheel(), Qt::Key_Down);
    QCOMPARE(view.hours(), 24);
    // Put together again from both wheels. In the first row that is 24 h 31 min: 86400000 +
    // 1860000 = 88260000 ms. The constants are long long, so the product is not computed as int.
    QCOMPARE(view.milliseconds(), 24 * 3600000LL + view.minutes() * 60000LL);
}

void TestCommonViews::iconTextElidesOnOneLine() {
    IconText text(QStringLiteral("A rather long caption that cannot fit"), QStringLiteral("alarm"),
                  TextStyle::bodyMedium);
    // One line high: the icon is sized from the 14 pixel text, 14 * 1.1 = 15.4, rounded to 15, and
    // the taller of icon and font line decides.
    QCOMPARE(text.sizeHint().height(), qMax(qRound(14 * 1.1), QFontMetrics(text.font()).height()));
    text.resize(80, text.sizeHint().height());
    const QImage image = text.grab().toImage();
    QCOMPARE(image.width() > 0, true);
    // The minimum has to be below the width given above. If it followed the full caption, a layout
    // could never make the widget narrow enough to elide.
    QVERIFY(text.minimumSizeHint().width() < 80);
}

void TestCommonViews::pickDateTimeStartsAtNextHalfHourAndChainsTimePicker() {
    AppFixture fixture(false);
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 7, 42));
    // Freezes the application's clock at 10:07:42 for this test, so that "the next half hour" is a
    // known time. It goes back when the object leaves the scope.
    ScopedFakeClock clock(now.toMSecsSinceEpoch());
    QDateTime picked;
    // A start time of 0 means none is given, so the pickers begin from the current time. The
    // callback runs once both steps are confirmed.
    ui::Prompts::pickDateTime(fixture.app, 0, [&picked](QDateTime value) { picked = value; });
    QTRY_VERIFY(OverlayDialog::topmost());
    auto* datePicker = OverlayDialog::topmost();
    auto* calendar = datePicker->findChild<QCalendarWidget*>();
    QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 10));
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday); // like the month page, whatever the locale says
    // The choice reaches 36500 days either way from today, about a hundred years.
    QCOMPARE(calendar->minimumDate(), QDate(2026, 3, 10).addDays(-36500));
    QCOMPARE(calendar->maximumDate(), QDate(2026, 3, 10).addDays(36500));
    calendar->setSelectedDate(QDate(2026, 3, 12));
    QTest::mouseClick(button(datePicker, QStringLiteral("pickerOk")), Qt::LeftButton);
    // Waits for a dialog that is not the date picker. The first one may still be registered for a
    // moment, and checking only for any topmost dialog could return the old one.
    QTRY_VERIFY(OverlayDialog::topmost() && OverlayDialog::topmost() != datePicker);
    auto* timePicker = OverlayDialog::topmost();
    auto* hour = timePicker->findChild<NumberWheel*>(QStringLiteral("timePickerHour"));
    auto* minute = timePicker->findChild<NumberWheel*>(QStringLiteral("timePickerMinute"));
    // 10:07:42 moves forward to 10:30, so the hour stays and the minute becomes 30.
    QCOMPARE(hour->value(), 10);
    QCOMPARE(minute->value(), 30);
    // A clock's minutes keep two digits (the duration wheels above do not pad).
    minute->setValue(5);
    QCOMPARE(QAccessible::queryAccessibleInterface(minute)->text(QAccessible::Value), QStringLiteral("05"));
    minute->setValue(45);
    QTest::mouseClick(button(timePicker, QStringLiteral("pickerOk")), Qt::LeftButton);
    // The date comes from the first dialog and the time from the second. The 42 seconds of the
    // current time must not be carried along.
    QCOMPARE(picked, QDateTime(QDate(2026, 3, 12), QTime(10, 45)));
}

// Arrows choose, Enter takes: the date picker's days and the time picker's hour have the keyboard when they
// open, and the month's name fits its button whichever month is shown.
void TestCommonViews::pickersAreDrivenByTheKeyboard() {
    AppFixture fixture(false);
    QDateTime picked;
    // A start time is given here, so the result does not depend on the current time. The 30th of
    // November is chosen so that one step to the right also changes the month.
    ui::Prompts::pickDateTime(fixture.app, QDateTime(QDate(2026, 11, 30), QTime(9, 0)).toMSecsSinceEpoch(),
                              [&picked](QDateTime value) { picked = value; });
    QTRY_VERIFY(OverlayDialog::topmost());
    auto* datePicker = OverlayDialog::topmost();
    auto* calendar = datePicker->findChild<QCalendarWidget*>();
    // The focus sits on a child inside the calendar, not on the calendar itself, so the test asks
    // whether the focused widget lies within it.
    QTRY_VERIFY(QApplication::focusWidget() && calendar->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 1));
    // This is Qt's own object name for the button inside QCalendarWidget, as the class offers no
    // accessor for it.
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QTRY_VERIFY(month->isVisible());
    // By now the calendar shows December while it was opened on November. The button has to fit
    // the new, longer name and not keep the width of the first one.
    QVERIFY2(month->width() >= month->fontMetrics().horizontalAdvance(month->text()),
             qPrintable(QStringLiteral("%1 px (min %3) for \"%2\"")
                            .arg(month->width())
                            .arg(month->text())
                            .arg(month->minimumWidth())));
    // Enter goes to the focused child of the calendar and has to confirm the date, just as the OK
    // button would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(OverlayDialog::topmost() && OverlayDialog::topmost() != datePicker);
    auto* timePicker = OverlayDialog::topmost();
    auto* hour = timePicker->findChild<NumberWheel*>(QStringLiteral("timePickerHour"));
    QTRY_COMPARE(QApplication::focusWidget(), hour);
    QTest::keyClick(hour, Qt::Key_Up);
    QTest::keyClick(hour, Qt::Key_Return);
    // The expected hour is read from the wheel, so this line checks that Enter hands over what the
    // wheel shows. That the arrow changed it at all is checked separately below.
    QTRY_COMPARE(picked, QDateTime(QDate(2026, 12, 1), QTime(hour->value(), 0)));
    QVERIFY(hour->value() != 9); // the arrow moved the hour
}

// Covers the ways to end the two steps without a result: cancelling the first, cancelling the
// second, or losing the view that asked while the second is open.
void TestCommonViews::pickersCallNothingWhenDismissedOrViewGone_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("date picker cancelled") << "cancelDate";
    QTest::newRow("time picker cancelled") << "cancelTime";
    QTest::newRow("view gone while picking") << "viewGone";
}

void TestCommonViews::pickersCallNothingWhenDismissedOrViewGone() {
    QFETCH(QString, ending);
    AppFixture fixture(false);
    // A separate widget stands for the caller, so that it can be deleted while the rest of the
    // window lives on.
    auto* view = new QWidget(fixture.app);
    view->show();
    int calls = 0;
    ui::Prompts::pickDateTime(view, QDateTime(QDate(2026, 5, 1), QTime(9, 15, 30)).toMSecsSinceEpoch(),
                              [&calls](QDateTime) { ++calls; });
    QTRY_VERIFY(OverlayDialog::topmost());
    auto* datePicker = OverlayDialog::topmost();
    QCOMPARE(datePicker->findChild<QCalendarWidget*>()->selectedDate(), QDate(2026, 5, 1));
    if (ending == QLatin1String("cancelDate")) {
        QTest::mouseClick(button(datePicker, QStringLiteral("pickerCancel")), Qt::LeftButton);
        QTRY_COMPARE(OverlayDialog::topmost(), nullptr);
    } else {
        QTest::mouseClick(button(datePicker, QStringLiteral("pickerOk")), Qt::LeftButton);
        QTRY_VERIFY(OverlayDialog::topmost() && OverlayDialog::topmost() != datePicker);
        auto* timePicker = OverlayDialog::topmost();
        // A given start time is used as it is, without the move to the next half hour: 9:15:30
        // shows minute 15.
        QCOMPARE(timePicker->findChild<NumberWheel*>(QStringLiteral("timePickerMinute"))->value(), 15);
        // The open time picker must outlive the view that asked for it. Pressing OK after this is
        // the hard case: there is a result, but its receiver no longer exists, so the callback
        // must not run.
        if (ending == QLatin1String("viewGone"))
            delete view;
        QTest::mouseClick(button(timePicker, ending == QLatin1String("viewGone") ? QStringLiteral("pickerOk")
                                                                                 : QStringLiteral("pickerCancel")),
                          Qt::LeftButton);
        QTRY_COMPARE(OverlayDialog::topmost(), nullptr);
    }
    // Gives a callback that was queued and not called directly the chance to run before the count
    // is checked.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
}

// The expected state after the answer: the indicator gives way to the text on success and stays
// when the request is refused.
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
    // Started in Chinese so that the title and the language sent to the server can both be checked
    // against something other than the default.
    AppFixture fixture(false, QStringLiteral("zh"));
    // Scripted before the dialog opens, because opening it is what sends the request.
    fixture.gateway->script(QStringLiteral("getTerms"),
                            ok ? FakeServerGateway::ok(data.toStdString()) : FakeServerGateway::refused(-9));
    ui::Prompts::showTerms(fixture.app, false);
    QTRY_VERIFY(qobject_cast<TermsDialog*>(OverlayDialog::topmost()));
    auto* dialog = qobject_cast<TermsDialog*>(OverlayDialog::topmost());
    // The request goes out asynchronously. calls().last() below needs at least one entry in the
    // list.
    QTRY_VERIFY(!fixture.gateway->calls().isEmpty());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("《隐私条款》"));
    QCOMPARE(dialog->panel()->size(), QSize(768, 648));
    // The false passed to showTerms asks for the privacy text, and the short code "zh" goes to the
    // server as the full tag "zh-Hans-CN".
    QCOMPARE(fixture.gateway->calls().last(), QStringLiteral("getTerms privacy,zh-Hans-CN"));
    QTRY_COMPARE(dialog->isLoading(), loading);
    // The text is looked up in its plain form, which shows the answer was rendered as HTML and its
    // tags are not on display.
    if (!loading)
        QVERIFY(dialog->browser()->toPlainText().contains(QStringLiteral("Be kind.")));
}

// Sends both kinds of input that open the menu, then checks that an ordinary click does not. The
// callback given to attach fills the menu when it is opened.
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
    // sendEvent delivers at once and returns after the handler has run, so the menu can be looked
    // up without waiting.
    QCoreApplication::sendEvent(target, &rightClick);
    QMenu* menu = ContextMenu::lastMenu();
    QVERIFY(menu);
    // Triggered directly and not by a click at a position, so the test does not depend on how the
    // platform lays out menus.
    menu->actions().first()->trigger();
    menu->close();
    QCOMPARE(chosen, QStringList{QStringLiteral("Delete")});
    // Long press: held for half a second without moving.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(30, 30));
    QTRY_VERIFY(ContextMenu::lastMenu());
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(30, 30));
    ContextMenu::lastMenu()->close();
    // The next part expects no menu, so this one has to be fully gone first.
    QTRY_COMPARE(ContextMenu::lastMenu(), nullptr);
    // A short click opens nothing: its release cancels the pending long press.
    auto* longPress = target->findChild<QTimer*>();
    QVERIFY(longPress);
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(longPress->isActive());
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(!longPress->isActive());
    QCOMPARE(ContextMenu::lastMenu(), nullptr);
    Q_UNUSED(clicks);
}

// The fractions are shares of the window's width and height. 1280 * 0.5 = 640 and 720 * 0.6 = 432
// give the panel size; it is centred at x = (1280 - 640) / 2 = 320 and rests on the lower edge at
// y = 720 - 432 = 288.
void TestCommonViews::bottomSheetSlidesUpWithGivenFractions() {
    AppFixture fixture(false);
    auto* sheet = new BottomSheet(fixture.app, new QLabel(QStringLiteral("sheet")), 0.5, 0.6);
    QPointer<BottomSheet> guard(sheet);
    sheet->present();
    // The sheet slides into place, so its geometry passes through other values first, and the test
    // waits for the final one.
    QTRY_COMPARE(sheet->panel()->geometry(), QRect(320, 288, 640, 432));
    // The scrim closes a sheet.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(!guard);
}

// The enum values travel as int, since the four style enums need to share one column; "kind" says
// which enum a number is to be turned back into. A role of -1 stops the test after the comparison
// with the default look.
void TestCommonViews::typedStylesChangeTheLook_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("role"); // the colour role the variant shows, -1: only "differs from the default"
    QTest::newRow("button filled") << "button" << int(ButtonStyle::filled) << int(ColorRole::primary);
    QTest::newRow("button text") << "button" << int(ButtonStyle::text) << -1;
    QTest::newRow("button outlined") << "button" << int(ButtonStyle::outlined) << -1;
    QTest::newRow("button danger") << "button" << int(ButtonStyle::danger) << -1;
    QTest::newRow("button link") << "button" << int(ButtonStyle::link) << -1;
    QTest::newRow("tone secondary") << "tone" << int(Tone::secondary) << int(ColorRole::onSurfaceVariant);
    QTest::newRow("tone primary") << "tone" << int(Tone::primary) << int(ColorRole::primary);
    QTest::newRow("tone error") << "tone" << int(Tone::error) << int(ColorRole::error);
    QTest::newRow("tone brand") << "tone" << int(Tone::brand) << -1;
    QTest::newRow("surface tile") << "surface" << int(Surface::tile) << int(ColorRole::surfaceVariant);
    QTest::newRow("surface banner") << "surface" << int(Surface::banner) << int(ColorRole::tertiaryContainer);
    QTest::newRow("surface divider") << "surface" << int(Surface::divider) << int(ColorRole::outlineVariant);
    QTest::newRow("field error") << "field" << int(FieldStyle::error) << -1;
    QTest::newRow("field read-only") << "field" << int(FieldStyle::readOnly) << -1;
    QTest::newRow("icon button disc") << "iconButton" << int(IconButtonStyle::disc) << int(ColorRole::onSurface);
}

// Each variant has rules of its own in the style sheet: the widget looks different from the default, in
// the colour role the variant stands for.
void TestCommonViews::typedStylesChangeTheLook() {
    QFETCH(QString, kind);
    QFETCH(int, variant);
    QFETCH(int, role);
    AppFixture fixture(false);
    // Sits inside the application's window so that the application's style sheet applies to the
    // widgets created in it.
    QWidget host(fixture.app);
    host.setGeometry(0, 0, 200, 100);
    // Draws one widget of the row's kind, with or without its variant, and returns the picture.
    // Both calls use the same text and the same 120 by 60 size, so any difference between the two
    // pictures comes from the variant.
    const auto render = [&](bool styled) {
        QWidget* widget = nullptr;
        if (kind == QLatin1String("button")) {
            auto* button = new QPushButton(QStringLiteral("Go"), &host);
            if (styled)
                Theme::setButtonStyle(button, ButtonStyle(variant));
            widget = button;
        } else if (kind == QLatin1String("tone")) {
            auto* label = new QLabel(QStringLiteral("Text"), &host);
            if (styled)
                Theme::setTone(label, Tone(variant));
            widget = label;
        } else if (kind == QLatin1String("surface")) {
            auto* frame = new QFrame(&host);
            if (styled)
                Theme::setSurface(frame, Surface(variant));
            widget = frame;
        } else if (kind == QLatin1String("field")) {
            auto* field = new QLineEdit(QStringLiteral("Text"), &host);
            if (styled)
                Theme::setFieldStyle(field, FieldStyle(variant));
            widget = field;
        } else {
            auto* button = new IconButton(QStringLiteral("mail"), QStringLiteral("Mail"), &host);
            if (styled)
                Theme::setIconButtonStyle(button, IconButtonStyle(variant));
            widget = button;
        }
        widget->setGeometry(0, 0, 120, 60);
        widget->show();
        const QImage image = widget->grab().toImage();
        // Deleted before the next one is drawn, so that no two widgets lie on top of each other in
        // the host.
        delete widget;
        return image;
    };
    const QImage plain = render(false);
    const QImage styled = render(true);
    QVERIFY2(plain != styled, "the variant has no rule of its own");
    if (role < 0)
        return;
    const QColor expected = Theme::current().color(ColorRole(role));
    // Text has blended edges, so picking a pixel of the right colour would be unreliable. For
    // tones the palette is read instead; ensurePolished makes the style sheet take effect on a
    // label that has not been shown.
    if (kind == QLatin1String("tone")) {
        auto* label = new QLabel(QStringLiteral("Text"), &host);
        Theme::setTone(label, Tone(variant));
        label->ensurePolished();
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        return;
    }
    // Away from the rounded corners and the text.
    const QColor fill =
        styled.pixelColor(styled.width() / 2, kind == QLatin1String("surface") ? styled.height() / 2 : 4);
    // Compared as rgb() and so without alpha. Surfaces are sampled in the middle because they
    // carry no text; the other kinds at mid-width, 4 pixels from the top, above their caption or
    // icon.
    QCOMPARE(fill.rgb(), expected.rgb());
}

// Texts that Qt would treat specially in one place or another: tags, entities, a lone ampersand
// that marks a shortcut key in menus, and a line break that HTML would fold into a space.
void TestCommonViews::userTextIsShownAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup") << "<b>Sprint</b> <i>review</i>";
    QTest::newRow("image of a local file") << "<img src=\"file:///etc/hostname\">";
    QTest::newRow("entity") << "Tom &amp; Jerry";
    QTest::newRow("ampersand") << "Tom & Jerry";
    QTest::newRow("link") << "<a href=\"https://example.com\">click</a>";
    QTest::newRow("two lines") << "first\nsecond";
}

// Goes through the three helpers for labels, tooltips and menu entries. Each protects the text in
// its own way, so each has its own check.
void TestCommonViews::userTextIsShownAsWritten() {
    QFETCH(QString, text);
    QLabel* label = PlainText::label(text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), text);
    delete label;
    // A tooltip is always rendered as rich text once it looks like it; what it renders is the text.
    const QString tip = PlainText::toolTip(text);
    QVERIFY(Qt::mightBeRichText(tip));
    // Renders the tooltip as Qt would and reads back the visible text. It has to match character
    // by character, including the line break, and the image tag must not have become an image.
    QTextDocument document;
    document.setHtml(tip);
    QCOMPARE(document.toPlainText(), text);
    QCOMPARE(document.toHtml().contains(QStringLiteral("<img")), false);
    // A menu entry shows every character and marks no shortcut key.
    QMenu menu;
    QAction* action = PlainText::addAction(&menu, text);
    // A single ampersand in an action's text marks the next character as a shortcut key, so the
    // helper doubles it: "Tom & Jerry" is stored as "Tom && Jerry". Undoing the doubling must give
    // the original back.
    QVERIFY(QKeySequence::mnemonic(action->text()).isEmpty());
    QCOMPARE(QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&")), text);
}

// The name of the row is also its data, and the test picks the view to build by it. A name without
// a branch of its own ends up in the final else, so a new view needs both a row and a branch.
void TestCommonViews::sharedViewsShowTextAsWritten_data() {
    QTest::addColumn<QString>("view");
    for (const char* view : {"snack bar", "toast", "alert title", "alert message", "dialog title", "busy mask",
                             "empty view", "tab header", "labelled field", "text field label"})
        QTest::newRow(view) << view;
}

// QLabel guesses the format by default and would render this text as markup. Each view has to set
// its labels to plain text, which is checked on whichever label holds the text.
void TestCommonViews::sharedViewsShowTextAsWritten() {
    QFETCH(QString, view);
    AppFixture fixture(false);
    const QString text = QStringLiteral("<b>Name</b> <img src=\"file:///etc/hostname\">");
    QWidget* root = nullptr;
    if (view == QLatin1String("snack bar")) {
        root = SnackBar::show(fixture.app, text);
    } else if (view == QLatin1String("toast")) {
        root = Toast::show(fixture.app, text);
    } else if (view == QLatin1String("alert title") || view == QLatin1String("alert message")) {
        auto* alert = view == QLatin1String("alert title") ? new AlertDialog(fixture.app, text)
                                                           : new AlertDialog(fixture.app, QStringLiteral("T"), text);
        alert->present();
        root = alert;
    } else if (view == QLatin1String("dialog title")) {
        auto* dialog = new TitledDialog(fixture.app, new QWidget, DialogSize::small, text);
        dialog->present();
        root = dialog;
    } else if (view == QLatin1String("busy mask")) {
        root = BusyMask::show(fixture.app, text);
    } else if (view == QLatin1String("empty view")) {
        root = new UnavailableView(QStringLiteral("inbox"), text, text, 360, fixture.app);
    } else if (view == QLatin1String("tab header")) {
        root = new TabHeader(text, fixture.app);
    } else if (view == QLatin1String("labelled field")) {
        root = new LabelTextFieldView(QStringLiteral("person"), text, fixture.app);
    } else {
        root = new TextField(text, QStringLiteral("hint"), fixture.app);
    }
    QVERIFY(root);
    QList<QLabel*> labels = root->findChildren<QLabel*>();
    // findChildren returns descendants only. A toast is a QLabel itself, so the root has to be
    // added by hand or its text would be missed.
    if (auto* self = qobject_cast<QLabel*>(root))
        labels << self;
    bool shown = false;
    for (QLabel* label : labels) {
        // Labels with other contents, such as icons or fixed captions, are passed over. If every
        // label is passed over, shown stays false and the test fails instead of passing without
        // having checked anything.
        if (label->text() != text)
            continue;
        shown = true;
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QVERIFY2(shown, "the text is not on any label of the view");
    // Takes down the mask of the "busy mask" row. In the other rows nothing is shown and the call
    // has no effect.
    BusyMask::dispose();
}

void TestCommonViews::remoteHtmlLoadsNothingFromThisMachine() {
    AppFixture fixture(false);
    const QString local = fixture.home.file(QStringLiteral("secret.txt"));
    {
        // The inner block closes the file before it is read; until then the text could still sit
        // in the write buffer.
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("local secret");
    }
    QTextBrowser plain;
    // The control case: an ordinary QTextBrowser does return the file. Without it, the empty
    // results below could just as well come from a wrong path.
    QVERIFY2(plain.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(local)).isValid(),
             "a plain browser would read the file");
    RemoteHtmlView view;
    // Asked for as a page, an image and a style sheet, because a document requests each of these
    // by its own type and all of them have to be refused.
    for (int type :
         {int(QTextDocument::HtmlResource), int(QTextDocument::ImageResource), int(QTextDocument::StyleSheetResource)})
        QVERIFY(!view.loadResource(type, QUrl::fromLocalFile(local)).isValid());
    // Links open in the browser, web addresses only.
    Q_EMIT view.anchorClicked(QUrl::fromLocalFile(local));
    Q_EMIT view.anchorClicked(QUrl(QStringLiteral("https://example.com/terms")));
    QCOMPARE(fixture.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://example.com/terms"))});
}

// The limit is 10 throughout. It holds back what the user adds, but leaves alone a text that was
// already longer when the program set it.
void TestCommonViews::lengthLimitBindsTypingNotTheProgram_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("expected");
    // Two characters over the limit, as a title may be when it comes from elsewhere.
    const QString synced = QString(12, QLatin1Char('s'));
    QTest::newRow("a longer synced title stays whole") << synced << ""
                                                       << "" << 0 << synced;
    QTest::newRow("typing cannot grow it") << synced << "xy"
                                           << "" << 0 << synced;
    // 12 characters minus 2 leaves 10. Removing must work even while the text is over the limit,
    // or the user could never shorten it.
    QTest::newRow("deleting always works") << synced << ""
                                           << "" << 2 << QString(10, QLatin1Char('s'));
    QTest::newRow("typing stops at the limit") << "abcdefgh"
                                               << "xyz"
                                               << "" << 0 << "abcdefghxy";
    // 7 characters leave room for 3, so of "12345" the first three are kept and the paste is not
    // refused as a whole.
    QTest::newRow("a paste is cut to what fits") << "abcdefg"
                                                 << ""
                                                 << "12345" << 0 << "abcdefg123";
    // Each emoji is a surrogate pair and counts as 2 in a QString. 8 + 2 = 10 lets the first one
    // in, and the second has no room.
    QTest::newRow("a paste of emoji keeps whole characters") << "abcdefgh"
                                                             << ""
                                                             << "\U0001F600\U0001F600" << 0 << "abcdefgh\U0001F600";
    // 9 characters leave room for one unit, which is half an emoji. Nothing is inserted, since
    // half a pair would be an invalid character.
    QTest::newRow("a paste never splits a character") << "abcdefghi"
                                                      << ""
                                                      << "\U0001F600\U0001F600" << 0 << "abcdefghi";
}

void TestCommonViews::lengthLimitBindsTypingNotTheProgram() {
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, backspaces);
    QFETCH(QString, expected);
    AppFixture fixture(false);
    auto* field = new TextField(QStringLiteral("Title"), QString(), fixture.app);
    field->setInputLimit(10);
    field->show();
    QString edited;
    // QLineEdit emits textEdited for changes by the user and not for setText. A limit enforced by
    // rewriting the text behind the user's back could blur that difference, so it is recorded
    // here.
    connect(field->edit(), &QLineEdit::textEdited, field, [&edited](const QString& text) { edited = text; });
    field->setText(initial);
    QCOMPARE(field->text(), initial);
    QVERIFY2(edited.isEmpty(), "setting the text is not an edit");
    field->edit()->setFocus();
    // Puts the cursor at the end without selecting anything, so that typing and pasting append and
    // Backspace removes the last character.
    field->edit()->end(false);
    QTest::keyClicks(field->edit(), typed);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(field->edit(), Qt::Key_Backspace);
    if (!pasted.isEmpty()) {
        // Pasting goes through the clipboard and the field's own paste(), a different way in from
        // single key strokes and one where several characters arrive together.
        QGuiApplication::clipboard()->setText(pasted);
        field->edit()->paste();
    }
    QCOMPARE(field->text(), expected);
}

void TestCommonViews::aThrowingWriteKeepsTheDialogOpenAndSaysSo_data() {
    QTest::addColumn<bool>("throws");
    QTest::newRow("the write fails") << true;
    QTest::newRow("the write succeeds") << false;
}

// A write action runs its function when the button is pressed and closes the dialog only if
// nothing was thrown. On a failure the user gets the given message and the log gets the cause.
void TestCommonViews::aThrowingWriteKeepsTheDialogOpenAndSaysSo() {
    QFETCH(bool, throws);
    AppFixture fixture(false);
    auto* alert = new AlertDialog(fixture.app, QStringLiteral("Rename"));
    const QPointer<AlertDialog> guard(alert);
    // Makes sure the function runs once per click and is not tried again after a failure.
    int writes = 0;
    alert->addWriteAction(
        QStringLiteral("Save"), QStringLiteral("Failed to save"),
        [&writes, throws] {
            ++writes;
            if (throws)
                throw std::runtime_error("database is locked");
        },
        QStringLiteral("saveButton"));
    alert->present();
    QTRY_VERIFY(alert->isVisible());
    QTest::mouseClick(button(alert, QStringLiteral("saveButton")), Qt::LeftButton);
    QCOMPARE(writes, 1);
    if (throws) {
        // Closing may be deferred, so pending events are handled first. A dialog that was about to
        // close would be gone after this.
        QCoreApplication::processEvents();
        QVERIFY2(guard && guard->isVisible(), "the dialog stays open with what was entered");
        QVERIFY(SnackBar::current());
        QCOMPARE(SnackBar::current()->text(), QStringLiteral("Failed to save"));
        // The snack bar shows just the readable message, while the log line also carries the text
        // of the exception. Each of the two is checked where it belongs.
        QVERIFY(fixture.home.logText().contains(QStringLiteral("(E) AlertDialog : Failed to save - ")));
        QVERIFY(fixture.home.logText().contains(QStringLiteral("database is locked")));
    } else {
        QTRY_VERIFY(!guard);
        // A successful write must leave no error line in the log.
        QVERIFY(!fixture.home.logText().contains(QStringLiteral("(E)")));
    }
    // The helper reports the outcome to screens that close or keep things themselves.
    QCOMPARE(ActionGuard::run(fixture.app, QStringLiteral("Failed"),
                              [throws] {
                                  if (throws)
                                      throw 42; // not even an exception class
                              }),
             !throws);
}

// Off and On are the unchecked and checked states. Hovered and selected icons look like normal
// ones, the checked colour applies in the On state, and disabled wins over checked.
void TestCommonViews::glyphIconDrawsEachStateInItsColour_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("expected");
    // Three colours far apart from each other, so the tolerance of 3 per channel in nearlySame can
    // never take one for another.
    const QColor normal(200, 0, 0), checked(0, 0, 200), disabled(0, 150, 0);
    QTest::newRow("normal") << int(QIcon::Normal) << int(QIcon::Off) << normal;
    QTest::newRow("normal, checked") << int(QIcon::Normal) << int(QIcon::On) << checked;
    QTest::newRow("hovered") << int(QIcon::Active) << int(QIcon::Off) << normal;
    QTest::newRow("hovered, checked") << int(QIcon::Active) << int(QIcon::On) << checked;
    QTest::newRow("selected") << int(QIcon::Selected) << int(QIcon::Off) << normal;
    QTest::newRow("disabled") << int(QIcon::Disabled) << int(QIcon::Off) << disabled;
    QTest::newRow("disabled, checked") << int(QIcon::Disabled) << int(QIcon::On) << disabled;
}

// Icons are drawn when asked for, in the state's colour, at the size and pixel ratio asked for, never
// larger than their own size.
void TestCommonViews::glyphIconDrawsEachStateInItsColour() {
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(QColor, expected);
    AppFixture fixture(false);
    // The glyphs are characters of the icon font. Without it there is nothing to draw, so the test
    // is skipped and not failed.
    if (!IconProvider::ensureFont())
        QSKIP("the icon font is not installed");
    const QIcon icon =
        IconProvider::icon(QStringLiteral("add"), QColor(200, 0, 0), QColor(0, 0, 200), QColor(0, 150, 0), 24);
    // Asked for 64 pixels, the icon answers 24, the size it was made with: it may be drawn smaller
    // but is not blown up.
    QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(24, 24));
    const QPixmap small = icon.pixmap(QSize(16, 16), QIcon::Mode(mode), QIcon::State(state));
    QCOMPARE(small.size(), QSize(16, 16));
    QVERIFY2(nearlySame(inkOf(small.toImage()), expected), qPrintable(inkOf(small.toImage()).name()));
    // At a pixel ratio of 2 the same 24 by 24 icon needs 48 by 48 real pixels. The colour is
    // checked again because this is a drawing of its own.
    const QPixmap sharp = icon.pixmap(QSize(24, 24), 2.0, QIcon::Mode(mode), QIcon::State(state));
    QCOMPARE(sharp.size(), QSize(48, 48));
    QVERIFY2(nearlySame(inkOf(sharp.toImage()), expected), qPrintable(inkOf(sharp.toImage()).name()));
}

// A glyph drawn once is read back from its file, the same to the pixel; a damaged file is drawn and
// written again; a name that is no plain ligature never becomes a path.
void TestCommonViews::keptGlyphsAreReadBackAndDamagedOnesDrawnAgain() {
    AppFixture fixture(false);
    if (!IconProvider::ensureFont())
        QSKIP("the icon font is not installed");
    const QColor color(10, 120, 30);
    const QString name = QStringLiteral("event_note");
    // Nothing is kept before the first drawing. This makes sure that the successful read below is
    // the result of that drawing and not a leftover.
    QVERIFY(!GlyphCache::read(name, color, 24));
    const QImage drawn = IconProvider::pixmap(name, color, 24).toImage();
    const std::optional<QImage> kept = GlyphCache::read(name, color, 24);
    QVERIFY(kept);
    // Both sides are brought to the same pixel format first, as QImage takes pictures with
    // different formats as different even when they look alike.
    QCOMPARE(*kept, drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QCOMPARE(IconProvider::pixmap(name, color, 24).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             *kept);
    // Another colour or size is another glyph.
    QVERIFY(!GlyphCache::read(name, QColor(10, 120, 31), 24));
    QVERIFY(!GlyphCache::read(name, color, 48));

    const QString path = GlyphCache::filePath(name, color, 24, "argb");
    // Three kinds of damage: a file of four bytes, a longer one full of the wrong bytes, and an
    // empty one. The file is overwritten in place, under the path the cache itself gives for this
    // glyph.
    for (const QByteArray& damage : {QByteArray("OGL1"), QByteArray(2316, 'x'), QByteArray()}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage);
        file.close();
        // A damaged file has to read as "not there" and not as a broken picture. The pixmap call
        // below then draws the glyph again, and the read after that shows that a good file was put
        // back.
        QVERIFY(!GlyphCache::read(name, color, 24));
        QCOMPARE(IconProvider::pixmap(name, color, 24).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 *kept);
        QVERIFY(GlyphCache::read(name, color, 24));
    }

    for (const QString& unsafe :
         {QStringLiteral("../../escape"), QStringLiteral("a/b"), QStringLiteral("Add"), QStringLiteral("")}) {
        // Names become part of a file name, so anything that could lead out of the folder is
        // refused. Capitals and the empty name are refused as well. Both functions answer with an
        // empty path, so nothing is read or written for them.
        QVERIFY2(GlyphCache::filePath(unsafe, color, 24, "argb").isEmpty(), qPrintable(unsafe));
        QVERIFY(GlyphCache::imageFile(unsafe, color, 20, 2.0).isEmpty());
    }

    // Style sheets read their images from PNG files, made once and found again.
    const QString image = GlyphCache::imageFile(QStringLiteral("check_box"), color, 20, 2.0);
    QVERIFY(!image.isEmpty());
    // Kept to show that the second request returns the existing file: if the picture were made
    // again, its time of change would normally move on.
    const QDateTime made = QFileInfo(image).lastModified();
    // 20 pixels at a ratio of 2 make a picture of 40 by 40.
    QCOMPARE(QImage(image).size(), QSize(40, 40));
    QVERIFY(nearlySame(inkOf(QImage(image)), color));
    QCOMPARE(GlyphCache::imageFile(QStringLiteral("check_box"), color, 20, 2.0), image);
    QCOMPARE(QFileInfo(image).lastModified(), made);
}

void TestCommonViews::screenshots() {
    // Makes pictures for a person to look at and is skipped unless the variable is set.
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    // Set as the default answer, because the dialog is opened again for each variant and each
    // opening asks the server.
    fixture.gateway->setDefault(
        QStringLiteral("getTerms"),
        FakeServerGateway::ok("<h2>Service Agreement</h2><p>These terms govern the use of Orbit.</p>"));
    screenshotAllVariants(fixture, QStringLiteral("terms"), [&] { ui::Prompts::showTerms(fixture.app, true); });
    screenshotAllVariants(fixture, QStringLiteral("date_picker"),
                          [&] { ui::Prompts::pickDate(fixture.app, QDate(2026, 3, 10), {}); });
    screenshotAllVariants(fixture, QStringLiteral("time_picker"), [&] {
        // The time picker is the second step of this prompt, so the date picker is confirmed first
        // to get to it. The empty callback is enough, as no result is ever taken.
        ui::Prompts::pickDateTime(fixture.app, QDateTime(QDate(2026, 3, 10), QTime(9, 30)).toMSecsSinceEpoch(), {});
        QTRY_VERIFY(OverlayDialog::topmost());
        OverlayDialog::topmost()->findChild<QPushButton*>(QStringLiteral("pickerOk"))->click();
    });
    screenshotAllVariants(
        fixture, QStringLiteral("mask_toast_snack"),
        [&] {
            // Mask, toast and snack bar are put into one picture. The captions come from the
            // translations of the views that use them, so the pictures show them in the language
            // of the variant. The mask is disposed of afterwards so that it does not cover the
            // next picture.
            BusyMask::show(fixture.app,
                           QCoreApplication::translate("orbit::EmailLoginForm", "Synchronizing data with server..."));
            Toast::show(fixture.app, QStringLiteral("Toast message"));
            SnackBar::show(fixture.app, QCoreApplication::translate("orbit::TabAboutView", "Copied to clipboard"));
        },
        [] { BusyMask::dispose(); });
    screenshotAllVariants(fixture, QStringLiteral("bottom_sheet"), [&] {
        // 5400000 ms makes the wheels start at 1 h 30 min. The view is handed to the sheet, which
        // shows it as its content at 60% of the width and half the height.
        auto* body = new TimeInputView(5400000);
        (new BottomSheet(fixture.app, body, 0.6, 0.5))->present();
    });
}

QTEST_MAIN(TestCommonViews)
#include "tst_commonviews.moc"
