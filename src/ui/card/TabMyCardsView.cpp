/*
 * Shows a header with an add and a filter button above a grid of cards read from the database. The
 * model holds the status filter: a menu choice goes to the model, and its change signal gives the
 * grid a new query, so the menu never touches the grid. A new card is created through ActionGuard
 * and opens in the editor only if that succeeded.
 */
#include "ui/card/TabMyCardsView.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/kanban/CardService.h"
#include "ui/card/CollectionCardGridView.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/IconButton.h"
#include "ui/common/Theme.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/shell/TabHeader.h"

#include <QMenu>
#include <QVBoxLayout>

namespace orbit {

TabMyCardsView::TabMyCardsView(QWidget* parent) : QWidget(parent), model_(MyCardsModel::fresh()) {
    setObjectName(QStringLiteral("tabMyCardsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpace4);

    auto* header = new TabHeader(tr("Cards"), this);
    add_ = new IconButton(QStringLiteral("add"), tr("Add card"));
    add_->setObjectName(QStringLiteral("addCardButton"));
    header->addTrailing(add_);
    filter_ = new IconButton(QStringLiteral("filter_list"), tr("Filter cards by status"));
    filter_->setObjectName(QStringLiteral("filterCardsButton"));
    header->addTrailing(filter_);
    layout->addWidget(header);

    // The first query already reads the model's filter, so model_ has to exist before the grid is
    // built.
    grid_ = new CollectionCardGridView(AppDatabase::instance().kbCardDao().watchForCollection(model_->statusFilter()),
                                       this);
    layout->addWidget(grid_, 1);

    connect(add_, &QToolButton::clicked, this, &TabMyCardsView::createCard);
    connect(filter_, &QToolButton::clicked, this, &TabMyCardsView::openFilterMenu);
    // The grid stays and only its query is swapped for one with the new filter.
    connect(model_.get(), &MyCardsModel::statusFilterChanged, this, [this] {
        grid_->setQuery(AppDatabase::instance().kbCardDao().watchForCollection(model_->statusFilter()));
    });
}

TabMyCardsView::~TabMyCardsView() = default;

QMenu* TabMyCardsView::openFilterMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("cardFilterMenu"));
    // popup() returns at once, so the menu has to delete itself when it closes; the returned
    // pointer is good only until then.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<QString, MyCardsStatusFilter> entries[] = {
        {tr("Working"), MyCardsStatusFilter::working},
        {tr("Completed"), MyCardsStatusFilter::done},
        {tr("All"), MyCardsStatusFilter::all},
    };
    for (const auto& [text, filter] : entries) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        // The mark is worked out from the model at each opening, so nothing has to keep an old
        // menu up to date.
        action->setChecked(model_->statusFilter() == filter);
        // The init capture gives each action its own copy of the value, as the array is gone by
        // the time an entry is clicked.
        connect(action, &QAction::triggered, this, [this, filter = filter] { model_->setStatusFilter(filter); });
    }
    // The point (0, height) is the button's lower left corner, so the menu hangs below it.
    menu->popup(filter_->mapToGlobal(QPoint(0, filter_->height())));
    return menu;
}

void TabMyCardsView::createCard() {
    std::optional<KbCard> card;
    // The action fills card by reference before run() returns. After a throw card is still empty,
    // so the early return must come before the dereference below.
    if (!ActionGuard::run(this, tr("Failed to add the card"), [&] { card = CardService::createCollectionCard(); }))
        return;
    CardEditorLauncher::open(this, {.cardId = card->id, .isNew = true, .mustSetReminder = false});
}

} // namespace orbit
