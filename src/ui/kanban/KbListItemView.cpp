/*
 * Shows one list as a column of card tiles and turns mouse, keyboard and drop input into moves.
 * Two live queries feed it, one for the cards and one for their labels, and either may deliver
 * first. The model's signals keep cards_ and the layout in the order of the model's rows, so one
 * row number fits all three. A drop writes the new place through BoardOrdering and leaves the
 * tiles alone; they follow when the model reports the change. Keyboard moves only go out as
 * signals. The head is painted, not made of widgets, and serves as the drag handle.
 */
#include "ui/kanban/KbListItemView.h"

#include "core/db/AppDatabase.h"
#include "core/db/LiveListModel.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/BoardLabels.h"
#include "core/kanban/BoardOrdering.h"
#include "core/kanban/KanbanModel.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/common/UndoOffer.h"
#include "ui/kanban/BoardPainting.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/kanban/CardView.h"
#include "ui/kanban/KbListEditorView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kRadius = 16;
constexpr int kInset = 8;
constexpr int kRuleHeight = 2;
constexpr int kCardGap = 8;
} // namespace

KbListItemView::KbListItemView(const KbKanban& kanban, const KbList& list, QWidget* parent)
    : QWidget(parent), kanban_(kanban), list_(list) {
    setObjectName(QStringLiteral("kbListItemView"));
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(list.name);
    setAcceptDrops(true);

    auto* layout = new QVBoxLayout(this);
    // The top margin keeps the body clear of the painted head: 44 for the name, 2 for the rule and
    // 8 of inset make 54 pixels.
    layout->setContentsMargins(kInset, kHeadHeight + kRuleHeight + kInset, kInset, kInset);
    body_ = new QStackedWidget(this);
    scroll_ = new QScrollArea(body_);
    scroll_->setObjectName(QStringLiteral("listCards"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes no focus, so the keyboard stays with the column or its cards.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget(scroll_);
    content_->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kCardGap);
    // The stretch stays the last item and pushes the cards to the top. Cards are inserted before
    // it, so layout index and row agree.
    column_->addStretch(1);
    scroll_->setWidget(content_);
    body_->addWidget(scroll_);
    layout->addWidget(body_);

    // The marker is a child of the content but not in its layout: it floats over the gaps, and
    // showing it does not shift the cards.
    dropMarker_ = new QFrame(content_);
    dropMarker_->setObjectName(QStringLiteral("dropMarker"));
    dropMarker_->setFixedHeight(3);
    dropMarker_->setAutoFillBackground(true);
    QPalette markerPalette = dropMarker_->palette();
    markerPalette.setColor(QPalette::Window, Theme::current().color(ColorRole::primary));
    dropMarker_->setPalette(markerPalette);
    dropMarker_->hide();

    ContextMenu::attach(this, [this](QMenu* menu, const QPoint&) { populateMenu(menu); });

    // The query is set only after the slots below are connected, so the tiles see every change
    // from the first result on.
    model_ = new LiveListModel<KbCard, qint64>(nullptr, this);
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { insertCards(first, last); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { removeCards(first, last); });
    connect(model_, &QAbstractItemModel::rowsMoved, this, &KbListItemView::reorderCards);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // The model already holds its new rows here, so the old tiles are counted from cards_.
        // With no cards the last row is -1 and the loop is skipped.
        removeCards(0, int(cards_.size()) - 1);
        insertCards(0, model_->rowCount() - 1);
    });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            cards_[std::size_t(row)]->setCard(model_->record(row));
    });
    connect(model_, &LiveListModelBase::resultApplied, this, &KbListItemView::updateEmptyState);

    labelQuery_ = BoardLabels::watchForListCards(list.id);
    labelQuery_->listen([this](const std::vector<KbLabel>& labels) { applyLabels(labels); });
    model_->setQuery(AppDatabase::instance().kbCardDao().watchForList(list.id));
    // Picks a page at once, without relying on a result having arrived.
    updateEmptyState();
}

KbListItemView::~KbListItemView() = default;

const QString& KbListItemView::mimeType() {
    static const QString type = QStringLiteral("application/x-orbit-kanban-list");
    return type;
}

// Takes over a changed record of the same list. The card and label queries were set up in the
// constructor for the first id and are not renewed here, so the id must stay the same.
void KbListItemView::setList(const KbList& list) {
    list_ = list;
    setAccessibleName(list.name);
    update();
}

CardView* KbListItemView::cardView(qint64 cardId) const {
    for (CardView* card : cards_) {
        if (card->card().id == cardId)
            return card;
    }
    return nullptr;
}

bool KbListItemView::showsNothing() const {
    return nothing_ && body_->currentWidget() == nothing_;
}

void KbListItemView::insertCards(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const KbCard& record = model_->record(row);
        auto* card = new CardView(record, content_);
        // Uses the labels already received; if they come later, applyLabels() sets them on this
        // tile. A card without labels gets an empty vector.
        card->setLabels(labelsByCard_.value(record.id));
        connect(card, &CardView::moveRequested, this, &KbListItemView::cardMoveRequested);
        cards_.insert(cards_.begin() + row, card);
        column_->insertWidget(row, card);
        // Emitted last, when the card can already be found through cardView() and has its place in
        // the layout.
        Q_EMIT cardShown(card);
    }
}

void KbListItemView::removeCards(int first, int last) {
    // Runs from the end so that erasing a row does not shift those still to be removed. Deleting a
    // tile also takes it out of the layout.
    for (int row = last; row >= first; --row) {
        delete cards_[std::size_t(row)];
        cards_.erase(cards_.begin() + row);
    }
}

// Called when rows change places. cardView() searches the old cards_, so the new order is
// collected apart and assigned afterwards.
void KbListItemView::reorderCards() {
    std::vector<CardView*> ordered;
    ordered.reserve(cards_.size());
    for (const KbCard& record : model_->rows())
        ordered.push_back(cardView(record.id));
    cards_ = ordered;
    // Moving a widget within the layout keeps it, and so its focus, as the keyboard moves it.
    for (int i = 0; i < int(cards_.size()); ++i) {
        // Only tiles out of place are moved. Going from A B C to C A B, C is put at 0 and the
        // other two then already match.
        if (column_->itemAt(i)->widget() != cards_[std::size_t(i)]) {
            column_->removeWidget(cards_[std::size_t(i)]);
            column_->insertWidget(i, cards_[std::size_t(i)]);
        }
    }
}

// Groups the flat result by owning card: labels owned by 7, 7 and 9 give card 7 two and card 9
// one. The map is kept for tiles made later, and cards missing from it have their labels cleared.
void KbListItemView::applyLabels(const std::vector<KbLabel>& labels) {
    labelsByCard_.clear();
    for (const KbLabel& label : labels)
        labelsByCard_[label.ownerId].push_back(label);
    // A tile whose labels stay the same ignores the call and is not repainted.
    for (CardView* card : cards_)
        card->setLabels(labelsByCard_.value(card->card().id));
}

void KbListItemView::updateEmptyState() {
    const bool empty = model_->rowCount() == 0;
    // The view is built once and then kept; later calls only switch pages.
    if (empty && !nothing_) {
        nothing_ = new UnavailableView(QStringLiteral("inbox"), tr("Nothing"), tr("Right-click to add a card"),
                                       kWidth - 4 * kInset, body_);
        body_->addWidget(nothing_);
    }
    body_->setCurrentWidget(empty ? nothing_ : scroll_);
}

void KbListItemView::createCard() {
    KbCard card;
    // If creation fails, card has no stored record behind it, so the editor is not opened.
    if (!ActionGuard::run(this, tr("Failed to add a card"), [&] { card = KanbanModel::createCard(list_); }))
        return;
    CardEditorLauncher::open(this, {card.id, true, false});
}

void KbListItemView::populateMenu(QMenu* menu) {
    const QColor normal = Theme::current().color(ColorRole::onSurfaceVariant);
    QAction* add = menu->addAction(IconProvider::icon(QStringLiteral("add"), normal), tr("Add card"));
    add->setObjectName(QStringLiteral("listAddCardAction"));
    connect(add, &QAction::triggered, this, &KbListItemView::createCard);
    QAction* edit = menu->addAction(IconProvider::icon(QStringLiteral("edit"), normal), tr("Edit Kanban list"));
    edit->setObjectName(QStringLiteral("listEditAction"));
    // list_ is read when the action is triggered, so the editor starts from the latest record
    // given to setList().
    connect(edit, &QAction::triggered, this, [this] { KbListEditorView::showEditor(this, kanban_, list_); });
    QAction* remove =
        menu->addAction(IconProvider::icon(QStringLiteral("delete"), Theme::red()), tr("Delete kanban list"));
    remove->setObjectName(QStringLiteral("listDeleteAction"));
    const qint64 listId = list_.id;
    // The list is read again from the database, so the stored record is deleted, not the copy held
    // here. The deletion fills undo, which is offered only if the guarded action succeeded.
    connect(remove, &QAction::triggered, this, [this, listId] {
        UndoAction undo;
        if (ActionGuard::run(this, tr("Failed to delete the list"), [listId, &undo] {
                if (const std::optional<KbList> list = AppDatabase::instance().kbListDao().getOne(listId))
                    KanbanModel::deleteKbListTree(*list, &undo);
            }))
            UndoOffer::offer(this, std::move(undo));
    });
}

void KbListItemView::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    QColor fill = theme.color(ColorRole::onSurface);
    fill.setAlphaF(hasFocus() ? 0.10f : 0.05f);
    painter.fillPath(background, fill);
    if (hasFocus()) {
        painter.setPen(QPen(theme.color(ColorRole::primary), 2));
        painter.drawPath(background);
    }
    QFont font = theme.font(TextStyle::titleMedium);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(theme.color(ColorRole::onSurface));
    // The name is indented by 16 pixels on both sides, which leaves 368 of the 400, and is elided
    // to fit.
    const QRect nameRect(2 * kInset, 0, width() - 4 * kInset, kHeadHeight);
    painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(font).elidedText(list_.name, Qt::ElideRight, nameRect.width()));
    painter.fillRect(QRect(kInset, kHeadHeight, width() - 2 * kInset, kRuleHeight),
                     BoardPainting::color(list_.headColor));
}

void KbListItemView::mousePressEvent(QMouseEvent* event) {
    // Only a left press above the rule arms a drag of the list; mouseMoveEvent() checks the flag.
    pressedHead_ = event->button() == Qt::LeftButton && event->position().y() < kHeadHeight;
    pressPos_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void KbListItemView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedHead_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed before exec(), which runs until the drop, so one press starts at most one drag.
    pressedHead_ = false;
    auto* mime = new QMimeData;
    mime->setData(mimeType(), QByteArray::number(list_.id));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab(QRect(0, 0, width(), kHeadHeight + kRuleHeight)));
    // The press was inside the head, which is what the pixmap shows, so the picture stays under
    // the pointer where it was gripped.
    drag->setHotSpot(pressPos_);
    drag->exec(Qt::MoveAction);
}

void KbListItemView::mouseReleaseEvent(QMouseEvent* event) {
    pressedHead_ = false;
    QWidget::mouseReleaseEvent(event);
}

void KbListItemView::keyPressEvent(QKeyEvent* event) {
    // Both modifiers must be held. Handled keys return here; the rest go to QWidget, which lets
    // them reach the parent.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            Q_EMIT listMoveRequested(list_.id, event->key() == Qt::Key_Left ? -1 : 1);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Counts the cards whose middle lies above the pointer, leaving out the dragged one. With
// 100-pixel cards at 0, 108 and 216 and the first one dragged, y = 170 is past the second's middle
// (157) but not the third's (265), which gives 1.
int KbListItemView::dropIndexAt(const QPoint& pos, qint64 draggedCardId) const {
    const QPoint inContent = content_->mapFrom(this, pos);
    int index = 0;
    for (CardView* card : cards_) {
        if (card->card().id == draggedCardId)
            continue;
        if (inContent.y() < card->geometry().center().y())
            break;
        ++index;
    }
    return index;
}

// The index counts the list's cards without the moved one, as dropIndexAt() returns it. If the
// action fails, moved keeps its false.
bool KbListItemView::dropCard(qint64 cardId, int index) {
    bool moved = false;
    ActionGuard::run(this, tr("Failed to move the card"),
                     [&] { moved = BoardOrdering::moveCard(cardId, list_.id, index); });
    return moved;
}

void KbListItemView::showDropMarker(int index) {
    // The marker sits in the gap above the card that will follow the dropped one.
    std::vector<CardView*> others;
    for (CardView* card : cards_) {
        if (card->isVisible())
            others.push_back(card);
    }
    // The gap is 8 pixels and the marker 3, so it starts 5 above the next card's top, or 3 below
    // the last card's bottom. Above the first card that would be negative, hence the clamp to 0.
    int y = 0;
    if (others.empty())
        y = 0;
    else if (index < int(others.size()))
        y = std::max(0, others[std::size_t(index)]->geometry().top() - kCardGap / 2 - 1);
    else
        y = others.back()->geometry().bottom() + kCardGap / 2 - 1;
    dropMarker_->setGeometry(0, y, content_->width(), dropMarker_->height());
    dropMarker_->raise();
    dropMarker_->show();
}

void KbListItemView::dragEnterEvent(QDragEnterEvent* event) {
    // A dragged list is ignored here, so Qt offers it to the parent widgets instead.
    if (event->mimeData()->hasFormat(CardView::mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KbListItemView::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasFormat(CardView::mimeType())) {
        event->ignore();
        return;
    }
    const qint64 cardId = event->mimeData()->data(CardView::mimeType()).toLongLong();
    const QPoint pos = event->position().toPoint();
    int index = dropIndexAt(pos, cardId);
    // The marker counts the dragged card where it still shows.
    int shownIndex = 0;
    // Converts the index without the dragged card into one that counts it. With A B C shown, A
    // dragged and index 1, the loop passes A, then B, and stops at 2, so the marker sits above C.
    for (int i = 0, others = 0; i < int(cards_.size()); ++i) {
        if (others == index)
            break;
        if (cards_[std::size_t(i)]->card().id != cardId)
            ++others;
        shownIndex = i + 1;
    }
    if (index == 0)
        shownIndex = 0;
    showDropMarker(shownIndex);
    event->acceptProposedAction();
}

void KbListItemView::dragLeaveEvent(QDragLeaveEvent* event) {
    dropMarker_->hide();
    QWidget::dragLeaveEvent(event);
}

void KbListItemView::dropEvent(QDropEvent* event) {
    // Hidden before any return, because a drop is not followed by a leave event.
    dropMarker_->hide();
    if (!event->mimeData()->hasFormat(CardView::mimeType())) {
        event->ignore();
        return;
    }
    const qint64 cardId = event->mimeData()->data(CardView::mimeType()).toLongLong();
    // The drop uses the index without the dragged card; the shifted one in dragMoveEvent() serves
    // only the marker.
    dropCard(cardId, dropIndexAt(event->position().toPoint(), cardId));
    event->acceptProposedAction();
}

} // namespace orbit
