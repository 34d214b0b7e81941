/*
 * Mirrors a live card query as a grid of tiles. The handlers of the model's signals keep tiles_ in
 * the same order as the model's rows, entry for entry, and resultApplied then lets place give the
 * tiles their cells. Handlers index tiles_ by model row, so a change to one that leaves the two
 * lists out of step would update or remove the wrong tile.
 */
#include "ui/card/CollectionCardGridView.h"

#include "ui/card/CardGridItemView.h"
#include "ui/common/UnavailableView.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kColumns = 3;
constexpr int kRowSpacing = 5;
} // namespace

CollectionCardGridView::CollectionCardGridView(LiveQueryPtr<std::vector<KbCard>> query, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("collectionCardGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(UnavailableView::nothing());
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_ = new QWidget;
    layout_ = new QGridLayout(grid_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setHorizontalSpacing(0);
    layout_->setVerticalSpacing(kRowSpacing);
    layout_->setAlignment(Qt::AlignTop);
    scroll_->setWidget(grid_);
    stack_->addWidget(scroll_);
    layout->addWidget(stack_);

    // The model starts without a query, and setQuery runs only after the signals are connected, so
    // the first result also passes through these handlers.
    cards_ = new LiveListModel<KbCard>(nullptr, this);
    connect(cards_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Going upwards keeps each index right: for rows 2 to 3, the tile put at 2 is in place
        // before the one at 3 goes in.
        for (int row = first; row <= last; ++row) {
            auto* tile = new CardGridItemView(cards_->record(row), grid_);
            tiles_.insert(tiles_.begin() + row, tile);
        }
    });
    connect(cards_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // Going downwards keeps the lower indexes valid while entries are erased. The tile is
        // hidden at once because deleteLater leaves it alive until the event loop runs.
        for (int row = last; row >= first; --row) {
            if (CardGridItemView* tile = tiles_[std::size_t(row)]) {
                layout_->removeWidget(tile);
                tile->hide();
                tile->deleteLater();
            }
            tiles_.erase(tiles_.begin() + row);
        }
    });
    connect(cards_, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int, const QModelIndex&, int destination) {
                // Qt gives the destination as counted before the move. Moving row 1 to destination
                // 4 means index 3 once the tile has been erased; moving row 3 up to 1 stays 1.
                const int to = destination > first ? destination - 1 : destination;
                QPointer<CardGridItemView> tile = tiles_[std::size_t(first)];
                tiles_.erase(tiles_.begin() + first);
                tiles_.insert(tiles_.begin() + to, tile);
            });
    connect(cards_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row) {
            if (CardGridItemView* tile = tiles_[std::size_t(row)])
                tile->setRecord(cards_->record(row));
        }
    });
    connect(cards_, &QAbstractItemModel::modelReset, this, [this] {
        for (QPointer<CardGridItemView>& tile : tiles_)
            delete tile.data();
        tiles_.clear();
        for (int row = 0; row < cards_->rowCount(); ++row)
            tiles_.push_back(new CardGridItemView(cards_->record(row), grid_));
    });
    connect(cards_, &LiveListModelBase::resultApplied, this, &CollectionCardGridView::place);
    setQuery(std::move(query));
}

void CollectionCardGridView::setQuery(LiveQueryPtr<std::vector<KbCard>> query) {
    cards_->setQuery(std::move(query));
}

// Entries whose tile no longer exists are left out, so positions in this list need not match model
// rows; the handlers use tiles_ for that.
std::vector<CardGridItemView*> CollectionCardGridView::tiles() const {
    std::vector<CardGridItemView*> out;
    for (const QPointer<CardGridItemView>& tile : tiles_) {
        if (tile)
            out.push_back(tile);
    }
    return out;
}

bool CollectionCardGridView::showsNothing() const {
    return stack_->currentIndex() == 0;
}

// The tiles keep their widgets; only their cells change.
void CollectionCardGridView::place() {
    for (CardGridItemView* tile : tiles())
        layout_->removeWidget(tile);
    int index = 0;
    for (CardGridItemView* tile : tiles()) {
        // Cells fill row by row: with three columns, index 4 lands in row 1, column 1.
        layout_->addWidget(tile, index / kColumns, index % kColumns);
        tile->show();
        ++index;
    }
    for (int column = 0; column < kColumns; ++column)
        layout_->setColumnStretch(column, 1);
    // Page 0 is the "Nothing" view added first in the constructor, and showsNothing relies on that
    // order.
    stack_->setCurrentIndex(tiles_.empty() ? 0 : 1);
    sizeTiles();
}

void CollectionCardGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizeTiles();
}

void CollectionCardGridView::sizeTiles() {
    const int width = scroll_->viewport()->width() > 0 ? scroll_->viewport()->width() : this->width();
    // Half a column's width, but at least 60: a viewport 900 wide gives 150, while 300 would give
    // 50 and is raised to 60.
    const int height = std::max(60, width / kColumns / 2);
    for (CardGridItemView* tile : tiles())
        tile->setFixedHeight(height);
}

} // namespace orbit
