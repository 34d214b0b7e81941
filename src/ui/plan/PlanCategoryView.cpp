/*
 * Shows the plan categories as a grid of pills, three to a row, and hands the id of the one picked
 * to a callback. The grid is fed by a live model over the category table, so adding, editing and
 * deleting here only write through the plan model and do not touch the list. Each result the live
 * model applies also switches between the grid and the empty notice. The cell size is computed
 * from the viewport width and shared with the delegate.
 */
#include "ui/plan/PlanCategoryView.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/common/UnavailableView.h"
#include "ui/common/UndoOffer.h"
#include "ui/plan/CategoryEditorView.h"
#include "ui/plan/CategoryPill.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orbit {

namespace {

constexpr int kColumns = 3;
// The gap between neighbouring pills: each cell gives up half of it, 5 pixels, on every side.
constexpr int kSpacing = 10;

// The size is a plain field because updateGridSize() rewrites it whenever the view is resized or
// shown.
class PillDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every tile fills its grid cell.
    QSize cell{120, 34};
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return cell; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The delegate needs the whole record, for the colour as well as the name, so it reads the
        // record role and not the display text.
        const auto category = index.data(LiveListModelBase::RecordRole).value<PlanCategory>();
        const QRectF pill =
            QRectF(option.rect).adjusted(kSpacing / 2.0, kSpacing / 2.0, -kSpacing / 2.0, -kSpacing / 2.0);
        CategoryPill::paint(*painter, pill, category, option.font);
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(Theme::current().color(ColorRole::primary), 2));
            const qreal radius = std::min<qreal>(Theme::kPillRadius, pill.height() / 2);
            // The ring lies 2 pixels outside the pill, which still fits in the 5 pixel margin of
            // the cell.
            painter->drawRoundedRect(pill.adjusted(-2, -2, 2, 2), radius, radius);
            painter->restore();
        }
    }
};

} // namespace

PlanCategoryView::PlanCategoryView(PlanModel::Handle model, Picked picked, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), picked_(std::move(picked)) {
    setObjectName(QStringLiteral("planCategoryView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    add_ = new QPushButton(tr("Add"), this);
    add_->setObjectName(QStringLiteral("addCategoryButton"));
    Theme::setButtonStyle(add_, ButtonStyle::text);
    top->addWidget(add_);
    layout->addLayout(top);
    connect(add_, &QPushButton::clicked, this, [this] { CategoryEditorView::openDialog(this, model_, std::nullopt); });

    stack_ = new QStackedLayout;
    grid_ = new QListView(this);
    grid_->setObjectName(QStringLiteral("categoryGrid"));
    grid_->setViewMode(QListView::IconMode);
    grid_->setFlow(QListView::LeftToRight);
    grid_->setWrapping(true);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    grid_->setUniformItemSizes(true);
    grid_->setSpacing(0);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    delegate_ = new PillDelegate(grid_);
    grid_->setItemDelegate(delegate_);
    grid_->viewport()->setAutoFillBackground(false);
    grid_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The query is watched, not read once, so later changes to the categories reach the grid by
    // themselves.
    categories_ = new LiveListModel<PlanCategory>(AppDatabase::instance().planCategoryDao().watchAll(), this);
    // Supplies the name to screen readers and as a tooltip, since the pill may cut it short. Other
    // roles get an invalid value from this function.
    categories_->setDataOf([](const PlanCategory& category, int role) -> QVariant {
        if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
            return role == Qt::ToolTipRole ? PlainText::toolTip(category.name) : QVariant(category.name);
        return QVariant();
    });
    grid_->setModel(categories_);
    stack_->addWidget(grid_);
    auto* empty = UnavailableView::nothing(this);
    empty->setObjectName(QStringLiteral("categoryEmpty"));
    stack_->addWidget(empty);
    layout->addLayout(stack_, 1);

    // Picks the page by row count. It runs after each applied result and once directly below, so
    // that the right page is set before the first result comes in.
    const auto showState = [this, empty] {
        stack_->setCurrentWidget(categories_->rowCount() > 0 ? static_cast<QWidget*>(grid_) : empty);
    };
    connect(categories_, &LiveListModelBase::resultApplied, this, showState);
    showState();

    connect(grid_, &QListView::clicked, this, &PlanCategoryView::pick);
    // Activation adds the keyboard's Enter to the mouse click; both end in pick().
    connect(grid_, &QListView::activated, this, &PlanCategoryView::pick);
    ContextMenu::attach(grid_->viewport(), [this](QMenu* menu, const QPoint& pos) {
        // A point between or below the tiles falls back to the current tile. With no current tile
        // either, no entries are added.
        QModelIndex index = grid_->indexAt(pos);
        if (!index.isValid())
            index = grid_->currentIndex();
        if (!index.isValid())
            return;
        // The actions capture a copy of the record, not the index, so they still mean this
        // category if the list changes while the menu is open.
        const PlanCategory category = categories_->record(index);
        QPointer<PlanCategoryView> self(this);
        connect(menu->addAction(tr("Edit")), &QAction::triggered, this, [self, category] {
            if (self)
                CategoryEditorView::openDialog(self, self->model_, category);
        });
        connect(menu->addAction(tr("Delete")), &QAction::triggered, this, [self, category] {
            // The delete fills in the undo action through the pointer, and it is offered only
            // after the guarded call succeeded.
            UndoAction undo;
            if (self && ActionGuard::run(self, tr("Failed to delete the category"),
                                         [&] { self->model_->deleteCategory(category.id, &undo); }))
                UndoOffer::offer(self, std::move(undo));
        });
    });
}

// The view works without a callback too; a click then does nothing here.
void PlanCategoryView::pick(const QModelIndex& index) {
    if (!index.isValid() || !picked_)
        return;
    picked_(categories_->record(index).id);
}

void PlanCategoryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateGridSize();
}

// The size is worked out again on show, as the viewport may have its final width only then.
void PlanCategoryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateGridSize();
}

// A viewport 486 wide gives cells of (486 - 6) / 3 = 160, pills of 150 by 30 and a cell height of
// 40. At 366 the cell is 120 wide, the pill height of 110 / 5 = 22 is raised to 24, and the cell
// is 34 high.
void PlanCategoryView::updateGridSize() {
    // A few pixels to spare: the view wraps a row that would fill its width exactly.
    const int width = std::max(60, (grid_->viewport()->width() - 6) / kColumns);
    // Each pill is five times as wide as high; the cell adds the spacing around it.
    const QSize cell(width, std::max(24, (width - kSpacing) / 5) + kSpacing);
    // The delegate and the view must hold the same size, so both are set before the items are laid
    // out again. The cast relies on the constructor having put a PillDelegate in delegate_.
    static_cast<PillDelegate*>(delegate_)->cell = cell;
    grid_->setGridSize(cell);
    grid_->doItemsLayout();
}

void PlanCategoryView::openDialog(QWidget* context, PlanModel::Handle model, Picked picked) {
    // The view's callback needs the dialog, but the dialog is built around the view and so comes
    // later. The shared holder is captured empty and filled once the dialog exists.
    auto holder = std::make_shared<QPointer<TitledDialog>>();
    auto* view = new PlanCategoryView(std::move(model), [holder, picked](qint64 id) {
        // The dialog is closed before the caller's callback runs, so whatever the callback opens
        // does not appear over this one. If the dialog is already gone, the id is still passed on.
        QPointer<TitledDialog> dialog = *holder;
        if (dialog)
            dialog->accept();
        if (picked)
            picked(id);
    });
    auto* dialog = new TitledDialog(context, view, DialogSize::medium, tr("Plan category"), nullptr, {}, false);
    dialog->setObjectName(QStringLiteral("planCategoryDialog"));
    *holder = dialog;
    dialog->present();
}

} // namespace orbit
