#include "ui/shell/AppShell.h"

#include "core/base/Log.h"
#include "core/i18n/SettingsController.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/DesktopScheduler.h"
#include "core/reminder/ReminderTarget.h"
#include "core/sync/AccountService.h"
#include "ui/common/BusyMask.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/common/UndoOffer.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/plan/PlanEditorLauncher.h"
#include "ui/platform/SystemColorScheme.h"
#include "ui/shell/RouteBar.h"
#include "ui/shell/ScreenTable.h"

#include <QCoreApplication>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orbit {

namespace {

const QString kMainRoute = QStringLiteral("/MainView");
const QString kWelcomeRoute = QStringLiteral("/WelcomeView");

// A route whose screen is not written yet: its title bar with the way back, and the empty view.
QWidget* placeholderScreen(const ScreenEntry& entry) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("routePlaceholder"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RouteBar(ScreenTable::text(entry), page));
    layout->addWidget(UnavailableView::nothing(page), 1);
    return page;
}

} // namespace

AppShell::AppShell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("myApp"));
    // The application itself holds focus at rest, so no control shows a keyboard ring before the first
    // Tab; Tab then walks the screen from its first control.
    setFocusPolicy(Qt::ClickFocus);
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    applyTheme();
    // Settings may change from inside a screen's own click handler; the rebuild waits for the handler to
    // return so no widget is deleted under its own feet.
    const auto queueRebuild = [this] {
        if (rebuildQueued_)
            return;
        rebuildQueued_ = true;
        QMetaObject::invokeMethod(this, &AppShell::rebuild, Qt::QueuedConnection);
    };
    connect(&SettingsController::getInstance(), &SettingsController::changed, this, queueRebuild);
    connect(&SystemColorScheme::instance(), &SystemColorScheme::changed, this, [queueRebuild] {
        if (SettingsController::getInstance().themeMode() == SettingsController::ThemeMode::System)
            queueRebuild();
    });
    // Every screen opened above another returns with Escape, whichever of its controls has focus.
    // Dialogs are windows of their own and take their Escape first.
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] {
        const ScreenEntry* entry = ScreenTable::route(currentRoute());
        if (entry && entry->returns && depth() > 1)
            pop();
    });
    // The newest deletion or move of the last five minutes comes back from any screen of the window, even
    // with nothing focused; a text field keeps Ctrl+Z for its own text.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setObjectName(QStringLiteral("undoShortcut"));
    connect(undo, &QShortcut::activated, this, [this] { UndoOffer::undoLatest(this); });
    // Connecting is what makes the notifications offer to open their record, so only a running window does.
    connect(&AlarmManager::instance().scheduler(), &DesktopScheduler::notificationActivated, this,
            &AppShell::openReminded);
    pushNamed(QStringLiteral("/"));
}

void AppShell::openReminded(qint64 entryId, int entryType) {
    if (QWidget* top = window()) {
        if (top->isMinimized())
            top->showNormal();
        top->raise();
        top->activateWindow();
    }
    // Logged out, the records are not the person's to browse: the window comes up on the welcome screen.
    if (!AccountService::isLoggedIn())
        return;
    const std::optional<ReminderTarget> target = ReminderTarget::of(entryType, entryId);
    if (!target) {
        Log::i(QStringLiteral("AppShell"),
               QStringLiteral("openReminded() - record %1 of type %2 is gone").arg(entryId).arg(entryType));
        return;
    }
    // The editors are sheets over whatever screen is up, so the person's place (a board, say) stays.
    if (target->kind == ReminderTarget::Kind::planTask)
        PlanEditorLauncher::open(currentScreen(), target->planId, target->taskId);
    else
        CardEditorLauncher::open(currentScreen(), {.cardId = target->cardId, .isNew = false, .mustSetReminder = false});
}

AppShell::~AppShell() {
    // Qt drops a destroyed receiver's connections without telling the sender, and the notifications must
    // stop offering to open once no window can.
    disconnect(&AlarmManager::instance().scheduler(), &DesktopScheduler::notificationActivated, this, nullptr);
}

AppShell* AppShell::of(QWidget* widget) {
    // Dialogs are windows of their own whose parent is the application window, so the walk up always
    // ends at the top-level window that holds the application.
    QWidget* top = nullptr;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* app = qobject_cast<AppShell*>(w))
            return app;
        top = w;
    }
    return top ? top->findChild<AppShell*>() : nullptr;
}

QString AppShell::title() {
    return tr("Orbit On Desktop");
}

void AppShell::applyTheme() {
    const SettingsController& settings = SettingsController::getInstance();
    const SettingsController::ThemeMode mode = settings.themeMode();
    const bool dark = mode == SettingsController::ThemeMode::Dark ||
                      (mode == SettingsController::ThemeMode::System && SystemColorScheme::instance().prefersDark());
    Theme::apply(dark, settings.locale());
    if (QWidget* top = window())
        top->setWindowTitle(title());
}

QString AppShell::resolve(const QString& name) {
    if (ScreenTable::route(name))
        return name;
    return AccountService::isLoggedIn() ? kMainRoute : kWelcomeRoute;
}

QWidget* AppShell::build(const QString& name, const QVariant& arguments, QWidget* previous) {
    const ScreenEntry* entry = ScreenTable::route(name);
    if (!entry->build)
        return placeholderScreen(*entry);
    return entry->build(ScreenContext{arguments, previous, this});
}

void AppShell::pushNamed(const QString& name, const QVariant& arguments) {
    const QString route = resolve(name);
    QWidget* screen = build(route, arguments, nullptr);
    stack_->addWidget(screen);
    stack_->setCurrentWidget(screen);
    entries_.append({route, arguments, screen});
    setFocus(Qt::OtherFocusReason);
}

void AppShell::pushNamedAndRemoveAll(const QString& name, const QVariant& arguments) {
    BusyMask::dispose();
    const QList<Entry> old = entries_;
    entries_.clear();
    pushNamed(name, arguments);
    for (const Entry& entry : old) {
        stack_->removeWidget(entry.screen);
        entry.screen->hide();
        entry.screen->deleteLater();
    }
}

void AppShell::pop() {
    if (entries_.size() <= 1)
        return;
    const Entry top = entries_.takeLast();
    stack_->removeWidget(top.screen);
    top.screen->hide();
    top.screen->deleteLater();
    stack_->setCurrentWidget(entries_.last().screen);
    setFocus(Qt::OtherFocusReason);
}

QWidget* AppShell::currentScreen() const {
    return entries_.isEmpty() ? nullptr : entries_.last().screen;
}
QString AppShell::currentRoute() const {
    return entries_.isEmpty() ? QString() : entries_.last().name;
}
int AppShell::depth() const {
    return int(entries_.size());
}

QStringList AppShell::routes() const {
    QStringList names;
    for (const Entry& entry : entries_)
        names << entry.name;
    return names;
}

void AppShell::rebuild() {
    rebuildQueued_ = false;
    applyTheme();
    for (Entry& entry : entries_) {
        QWidget* fresh = build(entry.name, entry.arguments, entry.screen);
        stack_->insertWidget(stack_->indexOf(entry.screen), fresh);
        stack_->removeWidget(entry.screen);
        entry.screen->hide();
        entry.screen->deleteLater();
        entry.screen = fresh;
    }
    if (!entries_.isEmpty())
        stack_->setCurrentWidget(entries_.last().screen);
    setFocus(Qt::OtherFocusReason);
}

} // namespace orbit
