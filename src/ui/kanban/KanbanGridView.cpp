/*
 * Shows the kanbans of one section as tiles that follow a live database query. The model's row
 * signals add, delete, reorder and update the tiles, and resultApplied lays them out and picks
 * between the empty page and the scroll area. tiles_ must hold one tile per model row in the same
 * order, because inserts, removals and updates address tiles by row number. The tiles sit in no
 * layout: relayout places them by hand, also when the viewport is resized.
 */
#include "ui/kanban/KanbanGridView.h"

#include "core/db/AppDatabase.h"
#include "core/db/LiveListModel.h"
#include "core/db/dao/KbKanbanDao.h"
#include "ui/common/UnavailableView.h"
#include "ui/kanban/KanbanGridItemView.h"

#include <QEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orbit {

KanbanGridView::KanbanGridView(int section, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kanbanGridView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    stack_->addWidget(UnavailableView::nothing(stack_));
    scroll_ = new QScrollArea(stack_);
    scroll_->setObjectName(QStringLiteral("kanbanGridScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    content_ = new QWidget;
    // The scroll area takes ownership of content_ and, not being set resizable, leaves its size to
    // relayout.
    scroll_->setWidget(content_);
    scroll_->viewport()->installEventFilter(this);
    stack_->addWidget(scroll_);
    layout->addWidget(stack_);

    kanbans_ = new LiveListModel<KbKanban, qint64>(nullptr, this);
    connect(kanbans_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertTiles(first, last); });
    connect(kanbans_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeTiles(first, last); });
    connect(kanbans_, &QAbstractItemModel::rowsMoved, this, &KanbanGridView::reorderTiles);
    // A reset names no rows, so the tiles are all rebuilt. With no tiles or no rows the last index
    // is -1 and the loop does not run.
    connect(kanbans_, &QAbstractItemModel::modelReset, this, [this] {
        removeTiles(0, int(tiles_.size()) - 1);
        insertTiles(0, kanbans_->rowCount() - 1);
    });
    connect(kanbans_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            tiles_[std::size_t(row)]->setKanban(kanbans_->record(row));
    });
    connect(kanbans_, &LiveListModelBase::resultApplied, this, [this] {
        relayout();
        updateEmptyState();
    });
    // Set after the signals are connected, so that no row arrives without getting its tile.
    kanbans_->setQuery(AppDatabase::instance().kbKanbanDao().watchPerType(section));
    updateEmptyState();
}

KanbanGridItemView* KanbanGridView::tile(qint64 kanbanId) const {
    for (KanbanGridItemView* tile : tiles_) {
        if (tile->kanban().id == kanbanId)
            return tile;
    }
    return nullptr;
}

bool KanbanGridView::showsNothing() const {
    return stack_->currentIndex() == 0;
}

bool KanbanGridView::hasResult() const {
    return kanbans_->hasResult();
}

void KanbanGridView::updateEmptyState() {
    stack_->setCurrentIndex(kanbans_->rowCount() > 0 ? 1 : 0);
}

void KanbanGridView::insertTiles(int first, int last) {
    for (int row = first; row <= last; ++row) {
        auto* tile = new KanbanGridItemView(kanbans_->record(row), content_);
        tiles_.insert(tiles_.begin() + row, tile);
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
    }
    reorderTiles();
}

void KanbanGridView::removeTiles(int first, int last) {
    // Runs from the last row down, so that an erase does not shift the rows still to go.
    for (int row = last; row >= first; --row) {
        delete tiles_[std::size_t(row)];
        tiles_.erase(tiles_.begin() + row);
    }
    reorderTiles();
}

// Finds each row's tile by id to bring tiles_ into model order. The new order is taken only when
// it covers all the tiles; a shorter one would lose pointers to tiles that still exist under
// content_.
void KanbanGridView::reorderTiles() {
    std::vector<KanbanGridItemView*> ordered;
    for (const KbKanban& kanban : kanbans_->rows()) {
        if (KanbanGridItemView* found = tile(kanban.id))
            ordered.push_back(found);
    }
    if (ordered.size() == tiles_.size())
        tiles_ = ordered;
    relayout();
}

// In a viewport 600 wide a tile is 200 by 153 (200 / 1.3, cut to whole pixels), and index 4 lands
// in row 1, column 1, at x 200, y 158.
void KanbanGridView::relayout() {
    const int width = scroll_->viewport()->width();
    const int tileWidth = width / kColumns;
    const int tileHeight = int(tileWidth / kAspect);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int row = int(i) / kColumns;
        const int column = int(i) % kColumns;
        tiles_[i]->setGeometry(column * tileWidth, row * (tileHeight + kRowGap), tileWidth, tileHeight);
    }
    // Rounds up to whole rows and leaves no gap below the last: 4 tiles make 2 rows, 2 * 158 - 5 =
    // 311 high. Without tiles the sum is -5, hence the floor of 0.
    const int rows = (int(tiles_.size()) + kColumns - 1) / kColumns;
    content_->resize(width, std::max(0, rows * (tileHeight + kRowGap) - kRowGap));
}

bool KanbanGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

} // namespace orbit
