/*
 * Shows a kanban's board as a row of list columns that follows a live query, and turns move
 * requests and list drops into changes of order. The model's signals create, delete, update and
 * reorder the columns. The model rows, columns_ and the leading items of rowLayout_ must keep the
 * same order, because one index addresses all three. A list move only hands BoardOrdering the new
 * position; the columns are rearranged when the model reports it. focusListId_ and focusCardId_
 * hold the focus for a widget that does not exist yet, with 0 for none.
 */
#include "ui/kanban/KanbanView.h"

#include "core/db/AppDatabase.h"
#include "core/db/LiveListModel.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/BoardOrdering.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/IconButton.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/kanban/CardView.h"
#include "ui/kanban/KbListEditorView.h"
#include "ui/kanban/KbListItemView.h"
#include "ui/shell/RouteBar.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kTitleMaxWidth = 300;
constexpr int kColumnGap = 12;
} // namespace

KanbanView::KanbanView(const KbKanban& kanban, QWidget* parent) : QWidget(parent), kanban_(kanban) {
    setObjectName(QStringLiteral("kanbanView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    bar_ = new RouteBar(kanban.name, this);
    bar_->titleLabel()->setMaximumWidth(kTitleMaxWidth);
    // The title is cut by the label's width; a long name must not push the "+" button away.
    bar_->titleLabel()->setText(
        bar_->titleLabel()->fontMetrics().elidedText(kanban.name, Qt::ElideRight, kTitleMaxWidth));
    bar_->titleLabel()->setToolTip(QString());
    addList_ = new IconButton(QStringLiteral("add"), tr("Create a Kanban list"), bar_);
    addList_->setObjectName(QStringLiteral("addListButton"));
    connect(addList_, &QToolButton::clicked, this, [this] { KbListEditorView::showEditor(this, kanban_); });
    // Takes up the free width, which puts the add button at the right end of the bar.
    auto* spacer = new QWidget(bar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar_->addTrailing(spacer);
    bar_->addTrailing(addList_);
    layout->addWidget(bar_);

    body_ = new QStackedWidget(this);
    auto* nothingPage = new QWidget(body_);
    auto* nothingLayout = new QHBoxLayout(nothingPage);
    nothingLayout->addStretch(1);
    nothingLayout->addWidget(new UnavailableView(QStringLiteral("view_kanban"), tr("Nothing"),
                                                 tr("Click on the top right of the page + create management area"), 360,
                                                 nothingPage));
    nothingLayout->addStretch(1);
    body_->addWidget(nothingPage);

    scroll_ = new QScrollArea(body_);
    scroll_->setObjectName(QStringLiteral("boardScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // Lets row_ fill the viewport, so that the empty space beside the columns belongs to it and
    // takes drops too.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFocusPolicy(Qt::NoFocus);
    row_ = new QWidget(scroll_);
    row_->setObjectName(QStringLiteral("boardRow"));
    row_->setAcceptDrops(true);
    // row_ is a plain QWidget without drop handlers, so eventFilter handles its drag events.
    row_->installEventFilter(this);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(Theme::kPageMargin, Theme::kSpace2, Theme::kPageMargin, Theme::kSpace2);
    rowLayout_->setSpacing(kColumnGap);
    // Must stay the last item: columns are inserted in front of it, and it takes the spare width
    // so that they pack to the left.
    rowLayout_->addStretch(1);
    scroll_->setWidget(row_);
    body_->addWidget(scroll_);
    layout->addWidget(body_, 1);

    lists_ = new LiveListModel<KbList, qint64>(nullptr, this);
    connect(lists_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertColumns(first, last); });
    connect(lists_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeColumns(first, last); });
    connect(lists_, &QAbstractItemModel::rowsMoved, this, &KanbanView::reorderColumns);
    // A reset names no rows, so the columns are all rebuilt. An empty side gives a last index of
    // -1 and its loop does nothing.
    connect(lists_, &QAbstractItemModel::modelReset, this, [this] {
        removeColumns(0, int(columns_.size()) - 1);
        insertColumns(0, lists_->rowCount() - 1);
    });
    connect(lists_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int i = from.row(); i <= to.row(); ++i)
            columns_[std::size_t(i)]->setList(lists_->record(i));
    });
    connect(lists_, &LiveListModelBase::resultApplied, this, &KanbanView::updateEmptyState);
    // Set after the signals are connected, so that no row arrives without getting its column.
    lists_->setQuery(AppDatabase::instance().kbListDao().watchForKanban(kanban.id));
    updateEmptyState();
}

KbListItemView* KanbanView::column(qint64 listId) const {
    for (KbListItemView* column : columns_) {
        if (column->list().id == listId)
            return column;
    }
    return nullptr;
}

// Focuses the list's column and scrolls to it. If the column does not exist yet, the id waits in
// focusListId_ until insertColumns creates it; a later call replaces the waiting id.
void KanbanView::showList(qint64 listId) {
    KbListItemView* target = column(listId);
    if (!target) {
        focusListId_ = listId;
        return;
    }
    target->setFocus(Qt::OtherFocusReason);
    // The row has its geometry only once the board is laid out.
    QTimer::singleShot(0, this, [this, listId] {
        // Looked up again by id, because the column found above may have been deleted before the
        // timer fires.
        if (KbListItemView* shown = column(listId))
            scroll_->ensureWidgetVisible(shown);
    });
}

CardView* KanbanView::cardView(qint64 cardId) const {
    for (KbListItemView* column : columns_) {
        if (CardView* card = column->cardView(cardId))
            return card;
    }
    return nullptr;
}

bool KanbanView::showsNothing() const {
    return body_->currentIndex() == 0;
}

void KanbanView::updateEmptyState() {
    body_->setCurrentIndex(lists_->rowCount() > 0 ? 1 : 0);
}

void KanbanView::insertColumns(int first, int last) {
    for (int i = first; i <= last; ++i) {
        auto* column = new KbListItemView(kanban_, lists_->record(i), row_);
        connect(column, &KbListItemView::cardMoveRequested, this,
                [this](qint64 cardId, int dx, int dy) { moveCardBy(cardId, dx, dy); });
        connect(column, &KbListItemView::listMoveRequested, this,
                [this](qint64 listId, int dx) { moveListBy(listId, dx); });
        // Returns the focus to a card that moveCardBy sent to another column. The id is cleared
        // first, so that the card takes the focus only once.
        connect(column, &KbListItemView::cardShown, this, [this](CardView* card) {
            if (card->card().id == focusCardId_) {
                focusCardId_ = 0;
                card->setFocus(Qt::OtherFocusReason);
                scroll_->ensureWidgetVisible(card);
            }
        });
        columns_.insert(columns_.begin() + i, column);
        rowLayout_->insertWidget(i, column);
        if (focusListId_ == column->list().id) {
            focusListId_ = 0;
            column->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Goes from the last index down, so that an erase does not shift those still to go. Deleting a
// widget also takes it out of rowLayout_, which keeps the layout's indexes equal to those of
// columns_.
void KanbanView::removeColumns(int first, int last) {
    for (int i = last; i >= first; --i) {
        delete columns_[std::size_t(i)];
        columns_.erase(columns_.begin() + i);
    }
}

// Expects a column for every row, since column() would otherwise put a null pointer into columns_.
// The lookups need the old columns_, so the new order is collected apart and assigned afterwards.
void KanbanView::reorderColumns() {
    std::vector<KbListItemView*> ordered;
    for (const KbList& list : lists_->rows())
        ordered.push_back(column(list.id));
    columns_ = ordered;
    for (int i = 0; i < int(columns_.size()); ++i) {
        // Moves only the widgets that are out of place. From A B C to C A B, index 0 holds A, so C
        // is taken out and inserted there; A and B then already match.
        if (rowLayout_->itemAt(i)->widget() != columns_[std::size_t(i)]) {
            rowLayout_->removeWidget(columns_[std::size_t(i)]);
            rowLayout_->insertWidget(i, columns_[std::size_t(i)]);
        }
    }
    // The move may have carried the focused widget out of view.
    if (QWidget* focused = focusWidget())
        scroll_->ensureWidgetVisible(focused);
}

// Moves a card by dx columns and dy places. Returns false, with nothing changed, for an unknown
// card or a target beyond the board's edges.
bool KanbanView::moveCardBy(qint64 cardId, int dx, int dy) {
    int columnIndex = -1;
    int cardIndex = -1;
    for (int c = 0; c < int(columns_.size()); ++c) {
        const std::vector<CardView*>& cards = columns_[std::size_t(c)]->cardViews();
        for (int i = 0; i < int(cards.size()); ++i) {
            if (cards[std::size_t(i)]->card().id == cardId) {
                columnIndex = c;
                cardIndex = i;
            }
        }
    }
    if (columnIndex < 0)
        return false;
    const int targetColumn = columnIndex + dx;
    const int targetIndex = cardIndex + dy;
    if (targetColumn < 0 || targetColumn >= int(columns_.size()) || targetIndex < 0)
        return false;
    KbListItemView* target = columns_[std::size_t(targetColumn)];
    // Only a move within the column is bounded here. A card at index 4 sent to a column of 2 cards
    // still asks dropCard for index 4.
    if (dx == 0 && targetIndex >= int(target->cardViews().size()))
        return false;
    // Set before the drop, so that a cardShown emitted during it already finds the id.
    if (dx != 0)
        focusCardId_ = cardId;
    const bool moved = target->dropCard(cardId, targetIndex);
    // Otherwise the card would take the focus when it is next shown for some other reason.
    if (!moved)
        focusCardId_ = 0;
    return moved;
}

bool KanbanView::moveListBy(qint64 listId, int dx) {
    int index = -1;
    for (int i = 0; i < int(columns_.size()); ++i) {
        if (columns_[std::size_t(i)]->list().id == listId)
            index = i;
    }
    const int target = index + dx;
    // index needs its own test: for an unknown list it is -1, and with dx 1 the target would be 0,
    // which looks valid.
    if (index < 0 || target < 0 || target >= int(columns_.size()))
        return false;
    bool moved = false;
    // moved stays false unless moveList returns and sets it, so an action that is cut short counts
    // as not moved.
    ActionGuard::run(this, tr("Failed to move the list"), [&] { moved = BoardOrdering::moveList(listId, target); });
    return moved;
}

// Counts the columns whose centre is at or left of the pointer, leaving out the dragged one, so
// the result is the list's final position. With centres at 100, 300 and 500, dragging the first
// list to x 350 skips it, counts the second and stops at the third: index 1, between the two. Past
// all the centres it is the last position.
int KanbanView::listDropIndexAt(const QPoint& rowPos, qint64 draggedListId) const {
    int index = 0;
    for (KbListItemView* column : columns_) {
        if (column->list().id == draggedListId)
            continue;
        if (rowPos.x() < column->geometry().center().x())
            break;
        ++index;
    }
    return index;
}

bool KanbanView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != row_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasFormat(KbListItemView::mimeType())) {
            drag->acceptProposedAction();
            return true;
        }
        drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasFormat(KbListItemView::mimeType()))
            return false;
        // The payload is the list's id as decimal text.
        const qint64 listId = drop->mimeData()->data(KbListItemView::mimeType()).toLongLong();
        // The position is in row_'s coordinates, as are the geometries of the columns, which are
        // its children.
        const int index = listDropIndexAt(drop->position().toPoint(), listId);
        ActionGuard::run(this, tr("Failed to move the list"), [&] { BoardOrdering::moveList(listId, index); });
        drop->acceptProposedAction();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace orbit
