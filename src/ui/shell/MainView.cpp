#include "ui/shell/MainView.h"

#include "core/sync/AccountService.h"
#include "core/sync/FutureResult.h"
#include "core/sync/HttpDefs.h"
#include "ui/common/IconButton.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/search/SearchView.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/NavigationRail.h"
#include "ui/shell/ScreenTable.h"
#include "ui/shell/TabHeader.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace orbit {

QString MainView::destinationText(int index) {
    const std::vector<const ScreenEntry*> rail = ScreenTable::destinations();
    if (index < 0 || index >= int(rail.size()))
        return QString();
    return ScreenTable::text(*rail[std::size_t(index)]);
}

MainView::MainView(int selectedIndex, QWidget* parent)
    : QWidget(parent), selectedIndex_(qBound(0, selectedIndex, int(destinationCount) - 1)) {
    setObjectName(QStringLiteral("mainView"));
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rail_ = new NavigationRail(this);
    for (const ScreenEntry* entry : ScreenTable::destinations())
        rail_->addDestination(entry->icon, ScreenTable::text(*entry));
    syncButton_ = rail_->addAction(QStringLiteral("sync"), tr("Only changed data"));
    syncButton_->setObjectName(QStringLiteral("syncButton"));
    settingsButton_ = rail_->addAction(QStringLiteral("settings"), tr("Settings"));
    settingsButton_->setObjectName(QStringLiteral("settingsButton"));
    layout_->addWidget(rail_);
    connect(rail_, &NavigationRail::destinationSelected, this, &MainView::select);
    // The button shows a run in progress, whoever started it; asked again meanwhile, it says so.
    const auto showSyncState = [this] {
        const bool syncing = AccountService::instance().isSyncing();
        syncButton_->setDown(syncing);
        syncButton_->setAccessibleDescription(syncing ? HttpDefs::errorString(HttpDefs::kSyncInProgress) : QString());
    };
    connect(&AccountService::instance(), &AccountService::syncStateChanged, syncButton_, showSyncState);
    connect(syncButton_, &QToolButton::clicked, this, [this, showSyncState] {
        FutureResult::deliver(AccountService::instance().synchronise(), this, [this](int result) {
            if (result == HttpDefs::kSyncInProgress)
                ui::Prompts::showSnackBar(this, HttpDefs::errorString(result));
        });
        showSyncState();
    });
    showSyncState();
    connect(settingsButton_, &QToolButton::clicked, this, [this] {
        if (AppShell* app = AppShell::of(this))
            app->pushNamed(QStringLiteral("/SettingsView"));
    });
    rebuild(buildTab());
    auto* find = new QShortcut(QKeySequence::Find, this);
    // At rest the application itself holds the keyboard, so the whole window listens; a screen opened above
    // the main view hides it, and with it the shortcut.
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] { searchView()->open(); });
}

SearchView* MainView::searchView() {
    // Made when first asked for: most starts never search, and the panel's widgets would delay the first
    // frame.
    if (!search_)
        search_ = new SearchView(this);
    return search_;
}

void MainView::select(int index) {
    if (index < 0 || index >= destinationCount)
        return;
    selectedIndex_ = index;
    rebuild(selectTabView());
}

bool MainView::event(QEvent* event) {
    if (event->type() == QEvent::Paint && firstSync_ == FirstSync::awaitingPaint) {
        firstSync_ = FirstSync::queued;
        // After this paint the rest of the frame is drawn in the same pass; the run waits for it.
        QTimer::singleShot(0, this, [this] {
            if (firstSync_ != FirstSync::queued)
                return;
            // Closed or covered since (the program quitting, a screen pushed above): the run waits for the
            // view's next paint.
            if (!isVisible()) {
                firstSync_ = FirstSync::awaitingPaint;
                return;
            }
            firstSync_ = FirstSync::started;
            (void)AccountService::instance().synchronise();
        });
    }
    return QWidget::event(event);
}

void MainView::rebuild(QWidget* next) {
    rail_->setSelectedIndex(selectedIndex_);
    if (next->parentWidget() != this)
        next->setParent(this);
    if (tab_) {
        // The layout hands the old tab's item back to us; only the widget goes through deleteLater.
        delete layout_->replaceWidget(tab_, next);
        tab_->hide();
        tab_->deleteLater();
    } else {
        layout_->addWidget(next, 1);
    }
    tab_ = next;
    tab_->show();
    // The search panel stays above whichever destination is shown.
    if (search_ && search_->isVisible())
        search_->raise();
    // Tab order follows the screen: rail destinations, rail actions, then the destination's controls.
    setTabOrder(settingsButton_, tab_);
}

QWidget* MainView::selectTabView() {
    // A selection's own run stands in for the first one, should it come before the first paint.
    firstSync_ = FirstSync::started;
    (void)AccountService::instance().synchronise();
    return buildTab();
}

QWidget* MainView::buildTab() {
    const ScreenEntry* entry = ScreenTable::destinations().at(std::size_t(selectedIndex_));
    return entry->build ? entry->build(ScreenContext{{}, nullptr, this}) : placeholder(selectedIndex_);
}

QWidget* MainView::placeholder(int index) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabPlaceholder%1").arg(index));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpace4);
    layout->addWidget(new TabHeader(destinationText(index), page));
    layout->addWidget(UnavailableView::nothing(page), 1);
    return page;
}

} // namespace orbit
