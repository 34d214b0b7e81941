/*
 * Shows labels from a live query in a list view set up as a three-column grid of chips. The model
 * supplies the records, the delegate paints each one with LabelChip, and updateGrid derives the
 * cell size from the viewport width. That runs once at construction and again on each resize, so
 * the chips grow and shrink with the view.
 */
#include "ui/card/LabelGridView.h"

#include "ui/card/LabelChip.h"
#include "ui/common/Theme.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>

namespace orbit {

namespace {

constexpr int kColumns = 3;
constexpr int kSpacing = 10;
constexpr int kAspect = 5;

// Paints straight from the record rather than through the model's data roles, and outlines the
// chip that has focus or the mouse.
class LabelChipDelegate : public QStyledItemDelegate {
public:
    LabelChipDelegate(LabelGridView* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const KbLabel& label = view_->labels()->record(index);
        const QRect chip = option.rect;
        LabelChip::paint(*painter, chip, label);
        if (option.state & (QStyle::State_HasFocus | QStyle::State_MouseOver)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(Theme::current().color(ColorRole::primary), 2));
            // The inset of 1 keeps the 2 pixel pen inside the chip's rectangle.
            painter->drawRoundedRect(QRectF(chip).adjusted(1, 1, -1, -1), chip.height() / 2.0, chip.height() / 2.0);
            painter->restore();
        }
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Leaves the spacing out of the chip: a 105 x 29 cell holds a 95 x 19 chip.
        return view_->gridSize() - QSize(kSpacing, kSpacing);
    }

private:
    LabelGridView* view_;
};

} // namespace

LabelGridView::LabelGridView(LiveQueryPtr<std::vector<KbLabel>> query, QWidget* parent) : QListView(parent) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    // Hover needs move events without a pressed button for the delegate's outline to follow the
    // mouse.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    labels_ = new LiveListModel<KbLabel>(std::move(query), this);
    // The name is served for display and for screen readers; other roles get an empty QVariant.
    labels_->setDataOf([](const KbLabel& label, int role) -> QVariant {
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole ? QVariant(label.name) : QVariant();
    });
    setModel(labels_);
    setItemDelegate(new LabelChipDelegate(this));
    updateGrid();
}

QRect LabelGridView::chipRect(int row) const {
    return visualRect(labels_->index(row));
}

void LabelGridView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    updateGrid();
}

void LabelGridView::updateGrid() {
    const int width = std::max(viewport()->width(), 3 * 60);
    // One pixel spare per column keeps the third chip on the row when the width does not divide.
    const int cell = (width - kColumns) / kColumns;
    const int chipWidth = cell - kSpacing;
    // A viewport 320 wide gives cells of 317 / 3 = 105, chips of 95 and a cell height of 95 / 5 +
    // 10 = 29. Below 180 the width counts as 180, so the cell stays 59 x 19.
    const QSize grid(cell, chipWidth / kAspect + kSpacing);
    // A new layout can toggle the vertical scroll bar, which resizes the viewport and leads back
    // here; an unchanged grid ends that round.
    if (gridSize() != grid) {
        setGridSize(grid);
        doItemsLayout();
    }
}

} // namespace orbit
