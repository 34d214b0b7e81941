/*
 * Joins the plan list, the open plan and the header filters around one PlanModel. Menus and child
 * views change the model; its changed signal leads to followModel(), which brings the list, the
 * detail and the pill up to date, so the menu handlers here do not update the views themselves.
 * The categories come from a separate live query and take their own path, refreshing the model,
 * the pill and the painted rows.
 */
#include "ui/plan/TabPlanView.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "ui/common/IconButton.h"
#include "ui/common/Theme.h"
#include "ui/plan/CategoryPill.h"
#include "ui/plan/NewPlanSetupView.h"
#include "ui/plan/PlanCategoryView.h"
#include "ui/plan/PlanListView.h"
#include "ui/plan/PlanView.h"
#include "ui/shell/TabHeader.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace orbit {

namespace {

constexpr int kPaneGap = 25;

// The pseudo-categories in the language shown now; the model keeps them in the language of first use.
PlanCategory shown(PlanCategory category) {
    // "All" is recognised by id alone. "Not categorized" must also match in tint and name, so a
    // category that has its id but its own name or colour keeps that name.
    if (category.id == PlanModel::categoryAll().id)
        category.name = QCoreApplication::translate("PlanModel", "All categories");
    else if (category.id == PlanModel::categoryNone().id && category.iconTint == PlanModel::categoryNone().iconTint &&
             category.name == PlanModel::categoryNone().name)
        category.name = QCoreApplication::translate("PlanModel", "Not categorized");
    return category;
}

} // namespace

TabPlanView::TabPlanView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabPlanView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, 0);
    layout->setSpacing(Theme::kSpace4);

    categories_ = new LiveListModel<PlanCategory>(AppDatabase::instance().planCategoryDao().watchAll(), this);
    // After a failure the list is emptied instead of keeping old entries; a filter on a stored
    // category then falls back to the "All categories" pill.
    connect(categories_, &LiveListModelBase::failed, this, [this](const QString& error) {
        Log::e(QStringLiteral("TabPlanView"), QStringLiteral("category stream - failed with ") + error);
        categories_->apply({});
    });

    auto* header = new TabHeader(tr("Plan"), this);
    add_ = new IconButton(QStringLiteral("add"), tr("Create a plan"), header);
    add_->setObjectName(QStringLiteral("createPlanButton"));
    add_->setIconColor(Theme::red());
    status_ = new IconButton(QStringLiteral("filter_list"), tr("Filter plans by status"), header);
    status_->setObjectName(QStringLiteral("statusFilterButton"));
    status_->setIconColor(QColor(Qt::gray));
    pill_ = new CategoryPill(header);
    header->addTrailing(add_);
    header->addTrailing(status_);
    header->addTrailing(pill_);
    layout->addWidget(header);

    auto* body = new QHBoxLayout;
    body->setSpacing(kPaneGap);
    const LiveListModel<PlanCategory>* categories = categories_;
    // The lookup captures the live list itself, not a copy of its rows, so a repaint picks up
    // renamed categories without a new callback.
    list_ = new PlanListView(
        model_, [categories](qint64 id) { return shown(PlanModel::getCategory(categories->rows(), id)); }, this);
    detail_ = new PlanView(false, this);
    body->addWidget(list_, 1);
    body->addWidget(detail_, 2);
    layout->addLayout(body, 1);

    connect(add_, &QToolButton::clicked, this, [this] { NewPlanSetupView::openDialog(this, model_); });
    connect(status_, &QToolButton::clicked, this, &TabPlanView::openStatusMenu);
    connect(pill_, &QPushButton::clicked, this, &TabPlanView::openCategoryMenu);
    connect(model_.get(), &PlanModel::changed, this, &TabPlanView::followModel);
    // The model learns of the new categories first; the pill reads its filter from the model next,
    // and the rows fetch their categories again when repainted.
    connect(categories_, &LiveListModelBase::resultApplied, this, [this] {
        model_->categoriesUpdated(categories_->rows());
        showCategoryFilter();
        list_->repaintRows();
    });
    setTabOrder(add_, status_);
    setTabOrder(status_, pill_);
    setTabOrder(pill_, list_->list());
    // The changed signal reports only later changes, so the first state is fetched by hand, after
    // all the widgets exist.
    followModel();
}

// Saves while the page and its children are still whole, so a failure can go through the usual
// guard. Fields that fail here stay edited and get another try in their own destructors.
TabPlanView::~TabPlanView() {
    detail_->savePending();
}

// Reloads before selecting, because the selection has to be found among the new rows. As
// showPlan() ignores an unchanged id, a mere filter change does not disturb text being typed in
// the detail.
void TabPlanView::followModel() {
    list_->reload();
    list_->showSelection();
    detail_->showPlan(model_->selectedPlanId());
    showCategoryFilter();
}

void TabPlanView::showCategoryFilter() {
    const qint64 filter = model_->categoryFilter();
    if (filter == PlanModel::categoryAll().id) {
        pill_->setCategory(shown(PlanModel::categoryAll()));
        return;
    }
    if (filter == PlanModel::categoryNone().id) {
        pill_->setCategory(shown(PlanModel::categoryNone()));
        return;
    }
    for (const PlanCategory& category : categories_->rows()) {
        if (category.id == filter) {
            pill_->setCategory(category);
            return;
        }
    }
    // Reached when the filter's category is not in the list, for example before the first result
    // arrives. Only the pill falls back; the model's filter is not changed.
    pill_->setCategory(shown(PlanModel::categoryAll()));
}

void TabPlanView::openStatusMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("statusMenu"));
    // popup() returns at once, so the menu cannot be a local object; it deletes itself when
    // closed. The same holds for the category menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<QString, int> entries[] = {{tr("Working"), 1}, {tr("Completed"), 2}, {tr("All"), 0}};
    for (const auto& [text, value] : entries) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(model_->statusFilter() == value);
        // The value is copied into the handler because the loop's entry is gone by the time an
        // action is chosen.
        connect(action, &QAction::triggered, this, [this, value = value] { model_->setPlanStatusFilter(value); });
    }
    menu->popup(status_->mapToGlobal(QPoint(0, status_->height())));
}

void TabPlanView::openCategoryMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("categoryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(tr("All categories")), &QAction::triggered, this,
            [this] { model_->setPlanCategoryFilter(PlanModel::categoryAll().id); });
    connect(menu->addAction(tr("Not categorized")), &QAction::triggered, this,
            [this] { model_->setPlanCategoryFilter(PlanModel::categoryNone().id); });
    connect(menu->addAction(tr("Select category")), &QAction::triggered, this, [this] {
        // The dialog's callback holds its own copy of the handle instead of `this`, so a choice
        // does not depend on the page still being there.
        const PlanModel::Handle model = model_;
        PlanCategoryView::openDialog(this, model_, [model](qint64 id) { model->setPlanCategoryFilter(id); });
    });
    menu->popup(pill_->mapToGlobal(QPoint(0, pill_->height())));
}

} // namespace orbit
