/*
 * Drives widget tests against the whole application instead of single widgets. AppFixture puts a
 * fake gateway, a fixed colour scheme, a recording URL opener and known settings into process-wide
 * objects, then shows the window, and its destructor unwinds them. Because that state is shared by
 * the process, two fixtures must not be alive at once. Tests take the current screen from the
 * fixture, act on it and let the event loop run before they look at the result. The keyboard check
 * collects the controls, tabs through the window and reports the difference as text, while the
 * screenshot helpers do nothing unless ORBIT_SCREENSHOTS is set.
 */
#pragma once

// Shared by the widget test programs: an application window over a private home and a scripted service
// gateway, screenshots, and the keyboard-reachability check.

#include "core/base/SharedPrefs.h"
#include "core/i18n/SettingsController.h"
#include "core/sync/HttpDefs.h"
#include "support/FakeServerGateway.h"
#include "support/TestHome.h"
#include "ui/common/IconButton.h"
#include "ui/common/OverlayDialog.h"
#include "ui/common/Theme.h"
#include "ui/platform/DesktopServices.h"
#include "ui/platform/SystemColorScheme.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/RootWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace orbit::test {

inline void logIn(const QString& uid = QStringLiteral("u1@example.com"), const QString& primary = QString(),
                  const QString& token = QStringLiteral("token-1")) {
    SharedPrefs& prefs = SharedPrefs::instance();
    prefs.setUid(uid);
    prefs.setPrimaryUid(primary.isEmpty() ? uid : primary);
    prefs.setLoginToken(token);
    prefs.setUserName(QStringLiteral("tester"));
}

// The application as a person sees it: the root window, 1280 × 720, holding AppShell, over a private home
// and a scripted gateway.
class AppFixture {
public:
    // The order matters: gateway, preferences and login are in place before RootWindow and
    // AppShell are built, so the first screen already sees them.
    explicit AppFixture(bool loggedIn, const QString& localeName = QStringLiteral("en")) {
        gateway = std::make_shared<FakeServerGateway>();
        ServerGateway::setInstance(gateway);
        SystemColorScheme::instance().overrideForTest(false);
        // The callback records the address, opens nothing and holds `this`, so the destructor has
        // to replace it before the fixture is gone.
        DesktopServices::setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return true;
        });
        // Only "en" selects English; every other name, such as "zh", stores 2 and selects
        // Simplified Chinese below. Both preferences are written before the settings controller
        // initializes.
        SharedPrefs::instance().setInt(QStringLiteral("localeId"), localeName == QLatin1String("en") ? 1 : 2);
        SharedPrefs::instance().setInt(QStringLiteral("themeModeId"), 1);
        SettingsController::initialize();
        // The controller outlives a single fixture, so the language is also set directly and does
        // not depend on what an earlier test left behind.
        SettingsController::getInstance().setLocale(
            localeName == QLatin1String("en")
                ? SettingsController::qLocale(SettingsController::AppLocale::English)
                : SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese));
        if (loggedIn)
            logIn();
        window = std::make_unique<RootWindow>();
        app = new AppShell(window.get());
        window->showRootView(app);
        window->show();
        // Qt reports a focus widget only while one of the program's windows is active, and the
        // keyboard tests depend on that.
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowExposed(window.get());
        QCoreApplication::processEvents();
    }
    // Tears down from the outside in: the gateway's releaseAll() runs while the window still
    // exists, then overlays close and the window is deleted. Events left over from that are
    // processed while the fake gateway is still installed; only afterwards are the gateway and the
    // URL opener reset.
    ~AppFixture() {
        gateway->releaseAll();
        for (OverlayDialog* overlay : OverlayDialog::openOverlays())
            overlay->close();
        window.reset();
        QCoreApplication::processEvents();
        ServerGateway::setInstance(nullptr);
        DesktopServices::setUrlOpener({});
    }

    // Gives null when the current screen is of another type, so a test that dereferences the
    // result also assumes it is on the right screen.
    template <typename T> T* screen() const { return qobject_cast<T*>(app->currentScreen()); }

    // Declared first so that it is constructed before the constructor body touches the preferences
    // and destroyed after all the other members.
    TestHome home;
    std::shared_ptr<FakeServerGateway> gateway;
    std::unique_ptr<RootWindow> window;
    // Built with the window as its constructor argument and never deleted here; do not use it once
    // `window` has been reset.
    AppShell* app = nullptr;
    QList<QUrl> openedUrls;
};

// Lets queued rebuilds and pool results arrive.
inline void settle(int ms = 50) {
    // Runs the event loop for the full time whatever happens in it. Where a condition can be
    // tested, a QTRY_ macro ends sooner and tolerates slow machines better.
    QTest::qWait(ms);
}

// The widgets a keyboard user must reach: visible, enabled buttons, fields, boxes and focusable tiles.
inline QList<QWidget*> controlsOf(QWidget* root) {
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root->window()) || !widget->isEnabled() || !widget->isVisible())
            continue;
        // Buttons and combo boxes count whatever their focus policy, so one set to Qt::NoFocus is
        // later reported as unreachable. Line edits with NoFocus are left out, and other widgets
        // count only with exactly TabFocus or StrongFocus.
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                             (qobject_cast<QLineEdit*>(widget) && widget->focusPolicy() != Qt::NoFocus) ||
                             widget->focusPolicy() == Qt::TabFocus || widget->focusPolicy() == Qt::StrongFocus;
        // Children of a line edit or combo box, such as a clear button or the inner editor, belong
        // to their parent and need no Tab stop of their own.
        if (control && !qobject_cast<QLineEdit*>(widget->parentWidget()) &&
            !qobject_cast<QComboBox*>(widget->parentWidget()))
            controls << widget;
    }
    return controls;
}

// Presses Tab through the window and returns the widgets that took focus.
inline QSet<QWidget*> tabThrough(QWidget* window, int presses) {
    QSet<QWidget*> reached;
    QApplication::setActiveWindow(window);
    window->activateWindow();
    for (int i = 0; i < presses; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // The key goes to the widget that has focus, as real input would, or to the window while
        // nothing has it. Going round the Tab chain more than once is harmless because the set
        // drops repeats.
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        if (QWidget* now = QApplication::focusWidget()) {
            reached.insert(now);
            if (qEnvironmentVariableIsSet("ORBIT_DEBUG_TAB"))
                qDebug() << "focus" << now;
        }
    }
    return reached;
}

// Every control of `root` is reached by Tab, and every icon-only button has an accessible name. The
// `hidden` controls are not drawn and must not be Tab stops.
inline QString checkKeyboardAndNames(QWidget* root, const QList<QWidget*>& hidden = {}) {
    // Hidden controls leave the list of those that must be reached, and are then checked for the
    // opposite.
    QList<QWidget*> controls = controlsOf(root);
    for (QWidget* control : hidden)
        controls.removeAll(control);
    // Tab walks the whole window and not just `root`, so the count leaves room for stops outside
    // it: 10 controls give 28 presses.
    const QSet<QWidget*> reached = tabThrough(root->window(), int(controls.size()) * 2 + 8);
    QStringList problems;
    for (QWidget* control : hidden) {
        if (reached.contains(control))
            problems << QStringLiteral("a hidden control is a Tab stop: %1").arg(control->objectName());
    }
    for (QWidget* control : controls) {
        if (!reached.contains(control))
            problems << QStringLiteral("not reachable by Tab: %1 (%2)")
                            .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className()));
        // Only tool buttons without text are checked here; a tool tip alone does not satisfy the
        // check.
        if (auto* tool = qobject_cast<QToolButton*>(control);
            tool && tool->text().isEmpty() && tool->accessibleName().isEmpty())
            problems << QStringLiteral("icon button without accessible name: %1").arg(tool->objectName());
    }
    // An empty string means that nothing was found, which is what callers test for.
    return problems.join(QLatin1Char('\n'));
}

// With ORBIT_SCREENSHOTS=DIR, saves the window with its open overlays drawn on top.
inline void screenshot(QWidget* window, const QString& name) {
    const QByteArray dir = qgetenv("ORBIT_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    QCoreApplication::processEvents();
    // grab() renders only this window, so each open overlay is rendered separately and painted
    // over the picture.
    QPixmap image = window->grab();
    {
        // The inner block ends the painter before the pixmap is saved.
        QPainter painter(&image);
        for (OverlayDialog* overlay : OverlayDialog::openOverlays()) {
            overlay->setWindowOpacity(1.0);
            // The difference of the two global origins is the overlay's place in the picture: an
            // overlay at (140, 90) over a window at (100, 50) is drawn at (40, 40).
            painter.drawPixmap(overlay->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), overlay->grab());
        }
    }
    image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

// One combination of theme and language; the suffix ends the file name, as in
// about_dialog_dark_en.png.
struct Variant {
    QString suffix;
    SettingsController::ThemeMode theme;
    QLocale locale;
};

inline QList<Variant> screenshotVariants() {
    return {
        {QStringLiteral("light_en"), SettingsController::ThemeMode::Light,
         SettingsController::qLocale(SettingsController::AppLocale::English)},
        {QStringLiteral("dark_en"), SettingsController::ThemeMode::Dark,
         SettingsController::qLocale(SettingsController::AppLocale::English)},
        {QStringLiteral("light_zh_Hans"), SettingsController::ThemeMode::Light,
         SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese)},
        {QStringLiteral("dark_zh_Hans"), SettingsController::ThemeMode::Dark,
         SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese)},
        {QStringLiteral("light_zh_Hant"), SettingsController::ThemeMode::Light,
         SettingsController::qLocale(SettingsController::AppLocale::TraditionalChinese)},
        {QStringLiteral("dark_zh_Hant"), SettingsController::ThemeMode::Dark,
         SettingsController::qLocale(SettingsController::AppLocale::TraditionalChinese)},
    };
}

// Saves a screen in both themes and all three languages: `open` brings the screen (and any dialog) up
// after each rebuild, `close` puts things back.
inline void screenshotAllVariants(AppFixture& fixture, const QString& name, const std::function<void()>& open,
                                  const std::function<void()>& close = {}) {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        return;
    for (const Variant& variant : screenshotVariants()) {
        SettingsController::getInstance().setThemeMode(variant.theme);
        SettingsController::getInstance().setLocale(variant.locale);
        // The change of theme and language has to settle before `open` looks up widgets. Callbacks
        // should fetch them afresh, since pointers from the previous round may no longer be valid.
        settle();
        if (open)
            open();
        settle(300);
        screenshot(fixture.window.get(), name + QLatin1Char('_') + variant.suffix);
        if (close)
            close();
        // Overlays are closed even without a `close` callback, so a dialog from one variant does
        // not show up in the next picture.
        for (OverlayDialog* overlay : OverlayDialog::openOverlays())
            overlay->close();
        settle();
    }
    // Ends in light English whatever the fixture started with, so a fixture begun in Chinese does
    // not get its language back.
    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Light);
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
    settle();
}

} // namespace orbit::test
