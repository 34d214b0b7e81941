#include "ui/shell/MainView.h"

#include "ui/about/TabAboutView.h"
#include "ui/account/TabMineView.h"
#include "ui/common/IconButton.h"
#include "ui/common/ServerGateway.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/NavigationRail.h"
#include "ui/shell/TabHeader.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orbit {

namespace {
struct DestinationSpec {
    const char* icon;
    const char* text;
};
constexpr DestinationSpec kDestinations[] = {
    {"calendar_today", QT_TRANSLATE_NOOP("MainView", "Calendar")},
    {"sticky_note_2", QT_TRANSLATE_NOOP("MainView", "Cards")},
    {"view_kanban", QT_TRANSLATE_NOOP("MainView", "Kanban")},
    {"event_note", QT_TRANSLATE_NOOP("MainView", "Plan")},
    {"person", QT_TRANSLATE_NOOP("MainView", "Mine")},
    {"info", QT_TRANSLATE_NOOP("MainView", "About")},
};
} // namespace

QString MainView::destinationText(int index) {
    if (index < 0 || index >= destinationCount)
        return QString();
    return QCoreApplication::translate("MainView", kDestinations[index].text);
}

MainView::MainView(int selectedIndex, QWidget* parent)
    : QWidget(parent), selectedIndex_(qBound(0, selectedIndex, int(destinationCount) - 1)) {
    setObjectName(QStringLiteral("mainView"));
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rail_ = new NavigationRail(this);
    for (int i = 0; i < destinationCount; ++i)
        rail_->addDestination(QString::fromLatin1(kDestinations[i].icon), destinationText(i));
    syncButton_ = rail_->addAction(QStringLiteral("sync"), tr("Only changed data"));
    syncButton_->setObjectName(QStringLiteral("syncButton"));
    settingsButton_ = rail_->addAction(QStringLiteral("settings"), tr("Settings"));
    settingsButton_->setObjectName(QStringLiteral("settingsButton"));
    layout_->addWidget(rail_);
    connect(rail_, &NavigationRail::destinationSelected, this, &MainView::select);
    connect(syncButton_, &QToolButton::clicked, this, [] { ServerGateway::startSync(); });
    connect(settingsButton_, &QToolButton::clicked, this, [this] {
        if (AppShell* app = AppShell::of(this))
            app->pushNamed(QStringLiteral("/SettingsView"));
    });
    rebuild();
}

void MainView::select(int index) {
    if (index < 0 || index >= destinationCount)
        return;
    selectedIndex_ = index;
    rebuild();
}

void MainView::rebuild() {
    rail_->setSelectedIndex(selectedIndex_);
    QWidget* next = selectTabView();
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
    // Tab order follows the screen: rail destinations, rail actions, then the destination's controls.
    setTabOrder(settingsButton_, tab_);
}

QWidget* MainView::selectTabView() {
    ServerGateway::startSync();
    switch (selectedIndex_) {
    case mine:
        return new TabMineView;
    case about:
        return new TabAboutView;
    default:
        return placeholder(selectedIndex_);
    }
}

QWidget* MainView::placeholder(int index) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabPlaceholder%1").arg(index));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpace4);
    layout->addWidget(new TabHeader(destinationText(index), page));
    layout->addWidget(UnavailableView::nothing(page), 1);
    return page;
}

} // namespace orbit
