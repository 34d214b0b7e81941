/*
 * Draws one kanban card as a tile and turns mouse, keyboard and menu input into opening, dragging,
 * moving, completing or deleting it. Two caches hang on card_ and labels_: the text widths for one
 * font and the height for one width. The setters drop them, and the next measuring or painting
 * fills them again. Changes to stored cards go through KanbanModel under ActionGuard and leave
 * card_ alone, so the tile shows new data only once setCard or setLabels brings it.
 */
#include "ui/kanban/CardView.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/i18n/LocaleFormat.h"
#include "core/kanban/KanbanModel.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/common/UndoOffer.h"
#include "ui/kanban/BoardPainting.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/kanban/KbKanbanListPickerView.h"
#include "ui/kanban/KbListPickerView.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace orbit {

namespace {

constexpr int kBandHeight = 36;
constexpr int kProgressHeight = 4;
constexpr int kPanelPadding = 8;
constexpr int kRowGap = 6;
constexpr int kItemGap = 12;
constexpr int kIconPixels = 16;

QFont nameFont() {
    QFont font = Theme::current().font(TextStyle::bodyLarge);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont smallFont() {
    return Theme::current().font(TextStyle::bodySmall);
}

} // namespace

CardView::CardView(const KbCard& card, QWidget* parent) : QWidget(parent), card_(card) {
    setObjectName(QStringLiteral("cardView"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(card.name);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on how the chips and summary wrap, so layouts have to ask heightForWidth
    // rather than rely on a fixed hint.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCursor(Qt::PointingHandCursor);
    updateSummary();
    ContextMenu::attach(this, [this](QMenu* menu, const QPoint&) { populateMenu(menu); });
}

void CardView::setCard(const KbCard& card) {
    // An equal card costs nothing: no measuring, no new layout and no repaint when a refresh
    // brings the same data.
    if (card == card_)
        return;
    card_ = card;
    setAccessibleName(card.name);
    updateSummary();
    // The summary may now take more or fewer rows, so the layout must ask for the height again;
    // update alone would repaint at the old size.
    updateGeometry();
    update();
}

void CardView::setLabels(std::vector<KbLabel> labels) {
    if (labels == labels_)
        return;
    labels_ = std::move(labels);
    // Both caches depend on the labels: the chip widths through measured_, the height through
    // cachedWidth_. Clearing just one would leave stale chips or a stale height.
    measured_ = false;
    cachedWidth_ = -1;
    updateGeometry();
    update();
}

// Rebuilds what is derived from card_. summaryLines_ keeps the same order and length as summary_,
// because layoutPanel reads both with one index.
void CardView::updateSummary() {
    summary_ = summaryOf(card_);
    summaryLines_.clear();
    summaryLines_.reserve(summary_.size());
    // One line each: a description keeps its first line.
    for (const SummaryItem& item : summary_)
        summaryLines_.push_back(item.text.section(QLatin1Char('\n'), 0, 0));
    measured_ = false;
    cachedWidth_ = -1;
}

// Measures the summary lines and label names once per font. The font is compared as well as the
// flag, so a theme with another font causes a new measurement without anyone clearing measured_.
void CardView::measure(const QFont& font) const {
    if (measured_ && font == measuredFont_)
        return;
    const QFontMetrics metrics(font);
    summaryAdvances_.clear();
    summaryAdvances_.reserve(summaryLines_.size());
    for (const QString& line : summaryLines_)
        summaryAdvances_.push_back(metrics.horizontalAdvance(line));
    labelAdvances_ = BoardPainting::labelNameAdvances(labels_, font);
    measuredFont_ = font;
    measured_ = true;
}

// Identifies a dragged card to drop targets; the data under it is the card id as decimal text.
const QString& CardView::mimeType() {
    static const QString type = QStringLiteral("application/x-orbit-kanban-card");
    return type;
}

// Gives the share of the progress bar to fill, from 0 to 1. With checklist items it is done over
// total, so 3 of 4 gives 0.75, but a status of 1 fills the bar whatever the items say. Without
// items it is either empty or full.
double CardView::progressOf(const KbCard& card) {
    if (card.listCount > 0) {
        if (card.status == 1 || card.listDoneCount >= card.listCount)
            return 1.0;
        // The check above already covers a count at or over the total; the lower bound catches a
        // negative one.
        return std::clamp(double(card.listDoneCount) / double(card.listCount), 0.0, 1.0);
    }
    return card.status == 1 ? 1.0 : 0.0;
}

// A date of 0 means unset. Without a start the text is empty even if an end is set, and a start
// alone is shown without the dash.
QString CardView::durationText(qint64 startDate, qint64 endDate) {
    if (startDate == 0)
        return QString();
    const QString start = LocaleFormat::formatDate(startDate, QLatin1String(LocaleFormat::kYMMMd));
    if (endDate == 0)
        return start;
    return start + QStringLiteral(" - ") + LocaleFormat::formatDate(endDate, QLatin1String(LocaleFormat::kYMMMd));
}

// Collects the icon and text pairs under the card's name in a fixed order: reminder, dates,
// checklist count, description. Unset values add no entry, so a bare card gives an empty list. The
// description is stored whole here; updateSummary cuts it to its first line.
std::vector<CardView::SummaryItem> CardView::summaryOf(const KbCard& card) {
    std::vector<SummaryItem> items;
    if (card.remindTime != 0)
        items.push_back(
            {QStringLiteral("alarm"), LocaleFormat::formatDate(card.remindTime, QLatin1String(LocaleFormat::kYMMMMd)) +
                                          QLatin1Char(' ') +
                                          LocaleFormat::formatDate(card.remindTime, QLatin1String(LocaleFormat::kJm))});
    if (card.startDate != 0)
        items.push_back({QStringLiteral("schedule"), durationText(card.startDate, card.endDate)});
    if (card.listCount > 0)
        items.push_back(
            {QStringLiteral("check_box"), QStringLiteral("%1/%2").arg(card.listDoneCount).arg(card.listCount)});
    if (!card.description.isEmpty())
        items.push_back({QStringLiteral("text_snippet"), card.description});
    return items;
}

// Lays out the chips and the summary rows and returns the height they take, paddings included.
// With a null painter it only measures, and with a painter it draws while taking the same steps,
// so the tile's height always fits its contents. The result does not depend on top, which only
// shifts the drawing.
int CardView::layoutPanel(int width, QPainter* painter, int top) const {
    const int inner = std::max(0, width - 2 * kPanelPadding);
    int y = top + kPanelPadding;
    const QFont font = smallFont();
    // Must come before the chips and rows below, which read the widths it fills in.
    measure(font);
    if (!labels_.empty()) {
        if (painter)
            BoardPainting::paintLabelChips(*painter, QPoint(kPanelPadding, y), inner, labels_, labelAdvances_, font);
        y += BoardPainting::labelChipsHeight(labels_, labelAdvances_, inner) + kRowGap;
    }
    if (!summary_.empty()) {
        const QFontMetrics metrics(font);
        // A row is as high as its text or its icon, whichever is taller; the icon is then centred
        // in it.
        const int rowHeight = std::max(metrics.height(), kIconPixels);
        const QColor textColor = Theme::current().color(ColorRole::onSurface);
        int x = 0;
        for (std::size_t i = 0; i < summary_.size(); ++i) {
            const SummaryItem& item = summary_[i];
            // Long texts are cut.
            const QString& text = summaryLines_[i];
            // Two pixels of slack: a width rounded down would cut the text it was measured for.
            const int itemWidth = std::min(kIconPixels + 4 + summaryAdvances_[i] + 2, inner);
            // In a tile 300 wide the inner width is 284. A text of 100 makes an item of 16 + 4 +
            // 100 + 2 = 122, so the second starts at 134 and ends at 256. The third would start at
            // 268 and end at 390, and wraps to the next row.
            if (x > 0 && x + itemWidth > inner) {
                x = 0;
                y += rowHeight + 2;
            }
            if (painter) {
                const QPoint at(kPanelPadding + x, y);
                painter->drawPixmap(at.x(), at.y() + (rowHeight - kIconPixels) / 2,
                                    BoardPainting::icon(item.icon, textColor, kIconPixels, devicePixelRatioF()));
                painter->setPen(textColor);
                painter->setFont(font);
                const QRect textRect(at.x() + kIconPixels + 4, at.y(), itemWidth - kIconPixels - 4, rowHeight);
                painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                                  metrics.elidedText(text, Qt::ElideRight, textRect.width()));
            }
            x += itemWidth + kItemGap;
        }
        y += rowHeight + kRowGap;
    }
    // Each section ends with a row gap, and the last one is taken off again. With neither labels
    // nor summary this gives 8 - 6 + 8 = 10, which heightForWidth raises to its minimum.
    return y - kRowGap + kPanelPadding - top;
}

// Keeps the height of the last width asked for, since layouts repeat the question; a cachedWidth_
// of -1 means nothing is kept. A card without labels or summary gets 36 + 4 + 16 = 56.
int CardView::heightForWidth(int width) const {
    if (width != cachedWidth_) {
        cachedHeight_ = kBandHeight + kProgressHeight + std::max(layoutPanel(width, nullptr, 0), 2 * kPanelPadding);
        cachedWidth_ = width;
    }
    return cachedHeight_;
}

QSize CardView::sizeHint() const {
    // The hint pairs the current width, at least 300, with the height that belongs to it, so the
    // two numbers always match.
    const int width = std::max(this->width(), 300);
    return {width, heightForWidth(width)};
}

bool CardView::event(QEvent* event) {
    // The tile paints everything from the theme and the application's style sheet has nothing for it;
    // matching its rules against a thousand tiles was a third of building a board.
    if (event->type() == QEvent::Polish) {
        // The base class is not called for this event, so the style never polishes the tile. The
        // attribute is one the base class would have set.
        setAttribute(Qt::WA_WState_Polished);
        return true;
    }
    // A new theme or language brings other fonts: the height kept for the width is measured again.
    if (event->type() == QEvent::ApplicationFontChange || event->type() == QEvent::StyleChange) {
        // Only the height is dropped here; measure notices a changed font by itself.
        cachedWidth_ = -1;
        updateGeometry();
    }
    return QWidget::event(event);
}

void CardView::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel leaves room for the outer half of the two-pixel focus frame drawn at
    // the end.
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addRoundedRect(bounds, Theme::kCardRadius, Theme::kCardRadius);
    // Clipping gives the square fills below the tile's rounded corners.
    painter.setClipPath(clip);

    painter.fillRect(bounds, theme.isDark() ? QColor(Qt::black) : QColor(Qt::white));
    const QColor frame = BoardPainting::color(card_.frameColor);
    painter.fillRect(QRectF(bounds.left(), bounds.top(), bounds.width(), kBandHeight), frame);
    painter.setFont(nameFont());
    painter.setPen(BoardPainting::contrastColor(frame));
    const QRect nameRect(kPanelPadding, 0, width() - 2 * kPanelPadding, kBandHeight);
    painter.drawText(nameRect, Qt::AlignCenter,
                     QFontMetrics(painter.font()).elidedText(card_.name, Qt::ElideRight, nameRect.width()));

    // Drawn after the name band: first the whole track, then the done part over its left end. At a
    // progress of 0.75 three quarters of the track are covered.
    const QRectF track(bounds.left(), kBandHeight, bounds.width(), kProgressHeight);
    painter.fillRect(track, theme.color(ColorRole::surfaceVariant));
    painter.fillRect(QRectF(track.left(), track.top(), track.width() * progressOf(card_), track.height()),
                     theme.color(ColorRole::primary));

    // The panel starts right below the band and the progress bar, the same two heights that
    // heightForWidth adds on top of it.
    layoutPanel(width(), &painter, kBandHeight + kProgressHeight);

    // The frame runs along the edge of the clip, which would cut off the outer half of the line.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(hasFocus() ? theme.color(ColorRole::primary) : theme.color(ColorRole::outlineVariant),
                        hasFocus() ? 2.0 : 1.0));
    painter.drawRoundedRect(bounds, Theme::kCardRadius, Theme::kCardRadius);
}

void CardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A press only notes where it happened. Whether it becomes a click or a drag is settled by
        // the release or by the distance moved.
        pressed_ = true;
        pressPos_ = event->position().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void CardView::mouseMoveEvent(QMouseEvent* event) {
    // Moves shorter than the platform's drag distance are ignored, so a slightly shaky click still
    // opens the card.
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so a release that arrives afterwards does not open the
    // editor too.
    pressed_ = false;
    auto* mime = new QMimeData;
    mime->setData(mimeType(), QByteArray::number(card_.id));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the mime data.
    drag->setMimeData(mime);
    // The picture is half the tile's size, so the hot spot is halved too: a press at (120, 40)
    // holds the picture at (60, 20). The lower bound of 1 avoids scaling to a width of zero.
    drag->setPixmap(grab().scaledToWidth(std::max(1, width() / 2), Qt::SmoothTransformation));
    drag->setHotSpot(pressPos_ / 2);
    // Blocks in an event loop of its own until the drop or cancel. Read any members needed before
    // this call.
    drag->exec(Qt::MoveAction);
}

void CardView::mouseReleaseEvent(QMouseEvent* event) {
    // Worked out before pressed_ is cleared. Releasing outside the tile cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        openEditor();
    QWidget::mouseReleaseEvent(event);
}

void CardView::keyPressEvent(QKeyEvent* event) {
    // Only Ctrl and Shift are compared, because arrow keys can carry the keypad modifier on some
    // platforms and would then fail an exact match.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (event->key()) {
        case Qt::Key_Up:
            // The tile only asks for the move: the second argument is the step sideways between
            // lists, the third the step up or down. The receiver has to carry it out.
            Q_EMIT moveRequested(card_.id, 0, -1);
            return;
        case Qt::Key_Down:
            Q_EMIT moveRequested(card_.id, 0, 1);
            return;
        case Qt::Key_Left:
            Q_EMIT moveRequested(card_.id, -1, 0);
            return;
        case Qt::Key_Right:
            Q_EMIT moveRequested(card_.id, 1, 0);
            return;
        default:
            break;
        }
    }
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        openEditor();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CardView::openEditor() {
    CardEditorLauncher::open(this, {card_.id, false, false});
}

void CardView::populateMenu(QMenu* menu) {
    const QColor normal = Theme::current().color(ColorRole::onSurfaceVariant);
    // The handlers keep a copy of the id, so they act on the card the menu was built for even if
    // setCard changes the tile meanwhile.
    const qint64 cardId = card_.id;
    // Offered only for cards without checklist items.
    if (card_.listCount == 0) {
        QAction* done = menu->addAction(IconProvider::icon(QStringLiteral("check_circle"), normal),
                                        card_.status != 1 ? tr("Mark complete") : tr("Cancel done"));
        done->setObjectName(QStringLiteral("cardDoneAction"));
        connect(done, &QAction::triggered, this, [this, cardId] {
            ActionGuard::run(this, tr("Failed to update the card"), [cardId] { KanbanModel::toggleCardDone(cardId); });
        });
    }
    QAction* toList =
        menu->addAction(IconProvider::icon(QStringLiteral("low_priority"), normal), tr("Move to other Kanban list"));
    toList->setObjectName(QStringLiteral("cardMoveToListAction"));
    connect(toList, &QAction::triggered, this, &CardView::moveToOtherList);
    QAction* toKanban =
        menu->addAction(IconProvider::icon(QStringLiteral("drive_file_move"), normal), tr("Move to other Kanban"));
    toKanban->setObjectName(QStringLiteral("cardMoveToKanbanAction"));
    connect(toKanban, &QAction::triggered, this, &CardView::moveToOtherKanban);
    QAction* remove = menu->addAction(IconProvider::icon(QStringLiteral("delete"), Theme::red()), tr("Delete"));
    remove->setObjectName(QStringLiteral("cardDeleteAction"));
    connect(remove, &QAction::triggered, this, [this, cardId] {
        UndoAction undo;
        // The deletion fills undo by reference while run is working, and the offer follows only if
        // run reports success. A card already gone from the database leaves undo as it was, and
        // offer ignores an empty action.
        if (ActionGuard::run(this, tr("Failed to delete the card"), [cardId, &undo] {
                // The stored card, not the tile's copy: its reminder may have changed since the tile drew.
                if (const std::optional<KbCard> card = AppDatabase::instance().kbCardDao().getOne(cardId))
                    KanbanModel::deleteCardTree(*card, &undo);
            }))
            UndoOffer::offer(this, std::move(undo));
    });
}

void CardView::moveToOtherList() {
    openMovePicker(false);
}

void CardView::moveToOtherKanban() {
    openMovePicker(true);
}

// Shows a dialog with one of two pickers and moves the card to the chosen list. The pickers are
// different classes, so each is wrapped in a function that returns its selected list, and the rest
// of the method works the same for both.
void CardView::openMovePicker(bool anyKanban) {
    // Copied now, because the confirm handler runs later, when card_ may hold other data.
    const qint64 cardId = card_.id;
    const qint64 listId = card_.listId;
    QWidget* body = nullptr;
    std::function<std::optional<qint64>()> selected;
    if (anyKanban) {
        auto* picker = new KbKanbanListPickerView;
        selected = [picker] { return picker->selectedListId(); };
        body = picker;
    } else {
        auto* picker = new KbListPickerView(card_.kanbanId);
        selected = [picker] { return picker->selectedListId(); };
        body = picker;
    }
    // Created without a parent; the dialog adopts it and the picker, and so destroys both along
    // with itself.
    auto* footer = new QWidget;
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    auto* confirm = new QPushButton(tr("Confirm"), footer);
    confirm->setObjectName(QStringLiteral("movePickerConfirm"));
    confirm->setDefault(true);
    Theme::setButtonStyle(confirm, ButtonStyle::filled);
    footerLayout->addStretch(1);
    footerLayout->addWidget(confirm);
    footerLayout->addStretch(1);
    // No close callback is needed. The final false puts the picker straight into the panel instead
    // of into a scroll area.
    auto* dialog =
        new TitledDialog(this, body, DialogSize::medium,
                         anyKanban ? tr("Move to other Kanban") : tr("Move to other Kanban list"), footer, {}, false);
    dialog->setObjectName(QStringLiteral("movePickerDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Turns null if the dialog is destroyed while the handler runs, which is why it is tested
    // again before closing.
    QPointer<TitledDialog> guard(dialog);
    // With the dialog as context the connection ends with it, so the picker behind selected is
    // still alive whenever this runs.
    connect(confirm, &QPushButton::clicked, dialog, [guard, selected, cardId, listId] {
        const std::optional<qint64> target = selected();
        UndoAction undo;
        // No choice, or the list the card is already in, skips the move and just closes the
        // dialog. The dialog also closes after a failed move. The undo offer goes to the window
        // underneath, since this overlay is about to disappear, and it must come before the close
        // because the host is found through the dialog.
        if (target && *target != listId && ActionGuard::run(guard, tr("Failed to move the card"), [&] {
                KanbanModel::moveCardTreeToList(cardId, *target, &undo);
            }))
            UndoOffer::offer(UndoOffer::hostBelowOverlays(guard), std::move(undo));
        if (guard)
            guard->close();
    });
    dialog->present();
}

} // namespace orbit
