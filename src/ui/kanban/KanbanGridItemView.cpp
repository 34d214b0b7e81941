/*
 * Shows one kanban as a tile that paints its name, labels, description and dates itself, with real
 * child buttons only for the status and for adding a first label. Label changes arrive through a
 * watched query and record changes through setKanban; both end in updateChildren(), which places
 * the buttons, and update(), which repaints. labelsRect() is the geometry shared by painting,
 * button placement and click testing, so those agree on where the labels are. Clicks and keys open
 * the board or the label manager, and the menu edits, copies or deletes through KanbanModel.
 */
#include "ui/kanban/KanbanGridItemView.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/i18n/LocaleFormat.h"
#include "core/kanban/KanbanModel.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/common/UndoOffer.h"
#include "ui/kanban/BoardPainting.h"
#include "ui/kanban/KanbanEditorView.h"
#include "ui/kanban/LabelManagerLauncher.h"
#include "ui/shell/AppShell.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>

namespace orbit {

namespace {

constexpr int kRadius = 25;
constexpr int kInsetX = 4;
constexpr int kPadding = 16;
constexpr int kRuleHeight = 2;
constexpr int kBottomHeight = 32;
constexpr int kDescriptionLines = 18;

QFont nameFont() {
    QFont font = Theme::current().font(TextStyle::titleMedium);
    font.setWeight(QFont::Bold);
    return font;
}

// The name in at most two lines, the second cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
        // The second line is elided from its start to the end of the whole name, not just from the
        // part that wrapped there. The ellipsis therefore appears whenever text is left over, and
        // the line is filled as far as the width allows.
        if (lines.size() == 2 && line.textStart() + line.textLength() < text.size())
            lines.last() = metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
    }
    layout.endLayout();
    return lines;
}

} // namespace

KanbanGridItemView::KanbanGridItemView(const KbKanban& kanban, QWidget* parent) : QWidget(parent), kanban_(kanban) {
    setObjectName(QStringLiteral("kanbanGridItemView"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The name is painted and not held by a label widget, so assistive tools learn it only from
    // here; setKanban has to keep it current.
    setAccessibleName(kanban.name);

    addLabel_ = new QPushButton(tr("Add label"), this);
    addLabel_->setObjectName(QStringLiteral("addLabelChip"));
    addLabel_->setCursor(Qt::PointingHandCursor);
    addLabel_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                       " padding: 2px 10px; font-size: 11px; min-height: 0; }")
            .arg(Theme::cssColor(Theme::current().color(ColorRole::surfaceVariant)),
                 Theme::cssColor(Theme::current().color(ColorRole::onSurfaceVariant))));
    connect(addLabel_, &QPushButton::clicked, this, [this] { LabelManagerLauncher::open(this, kanban_.id); });

    // A push button with a menu draws its own drop-down arrow and keeps its text whole.
    status_ = new QPushButton(this);
    status_->setObjectName(QStringLiteral("statusChip"));
    Theme::setButtonStyle(status_, ButtonStyle::text);
    status_->setFocusPolicy(Qt::StrongFocus);
    auto* statusMenu = new QMenu(status_);
    statusMenu->setObjectName(QStringLiteral("statusMenu"));
    // Only these three can be chosen by hand. statusText also has words for 0 and 3, so a kanban
    // that already holds one of them is still shown properly.
    for (const qint64 value : {1, 2, 4}) {
        QAction* action = statusMenu->addAction(statusText(value));
        action->setData(value);
        connect(action, &QAction::triggered, this, [this, value] { chooseStatus(value); });
    }
    status_->setMenu(statusMenu);

    ContextMenu::attach(this, [this](QMenu* menu, const QPoint&) { populateMenu(menu); });

    // The query follows the id the tile was built with and setKanban does not renew it, so
    // setKanban is meant for newer records of the same kanban.
    labelQuery_ = AppDatabase::instance().kbLabelDao().watchForOwner(kanban.id);
    labelQuery_->listen([this](const std::vector<KbLabel>& labels) {
        labels_ = labels;
        // The first label hides the "Add label" button and losing the last one brings it back, so
        // the children are laid out again before the repaint.
        updateChildren();
        update();
    });
    updateChildren();
}

KanbanGridItemView::~KanbanGridItemView() = default;

void KanbanGridItemView::setKanban(const KbKanban& kanban) {
    kanban_ = kanban;
    setAccessibleName(kanban.name);
    updateChildren();
    update();
}

QString KanbanGridItemView::statusText(qint64 status) {
    switch (status) {
    case 0:
        return tr("Not started");
    case 1:
        return tr("Working");
    case 2:
        return tr("Completed");
    case 3:
        return tr("Suspended");
    case 4:
        return tr("Overdue");
    default:
        return QStringLiteral("--");
    }
}

QString KanbanGridItemView::durationText(const KbKanban& kanban) {
    // The start date decides: without one the result is empty, even if an end date is set.
    if (kanban.startDate == 0)
        return QString();
    QString text = LocaleFormat::formatDate(kanban.startDate, QLatin1String(LocaleFormat::kYMMMd));
    if (kanban.endDate != 0)
        text += QStringLiteral(" - ") + LocaleFormat::formatDate(kanban.endDate, QLatin1String(LocaleFormat::kYMMMd));
    return text;
}

// Writes the status to the model only. kanban_ and the button's text stay as they are until
// setKanban delivers the changed record.
void KanbanGridItemView::chooseStatus(qint64 status) {
    const qint64 kanbanId = kanban_.id;
    ActionGuard::run(this, tr("Failed to set the status"), [&] { KanbanModel::setKanbanStatus(kanbanId, status); });
}

void KanbanGridItemView::openBoard() {
    // A tile that is not inside an AppShell has nowhere to push the board, so the call does
    // nothing.
    if (AppShell* app = AppShell::of(this))
        app->pushNamed(QStringLiteral("/KanbanView"), QVariant::fromValue(kanban_));
}

void KanbanGridItemView::populateMenu(QMenu* menu) {
    const QColor normal = Theme::current().color(ColorRole::onSurfaceVariant);
    QAction* edit = menu->addAction(IconProvider::icon(QStringLiteral("edit"), normal), tr("Edit"));
    edit->setObjectName(QStringLiteral("kanbanEditAction"));
    connect(edit, &QAction::triggered, this, [this] { KanbanEditorView::showEditor(this, kanban_); });
    QAction* copy =
        menu->addAction(IconProvider::icon(QStringLiteral("content_copy"), normal),
                        kanban_.isTemplate() ? tr("Create Kanban based on this template") : tr("Save as template"));
    copy->setObjectName(QStringLiteral("kanbanTemplateAction"));
    connect(copy, &QAction::triggered, this, &KanbanGridItemView::copyTemplate);
    QAction* remove = menu->addAction(IconProvider::icon(QStringLiteral("delete"), Theme::red()), tr("Delete"));
    remove->setObjectName(QStringLiteral("kanbanDeleteAction"));
    const qint64 kanbanId = kanban_.id;
    // The record is read again when Delete is chosen, so the deletion works from what is stored
    // then and not from the tile's copy. The deletion fills `undo`, which is offered only if the
    // guard reports success.
    connect(remove, &QAction::triggered, this, [this, kanbanId] {
        UndoAction undo;
        if (ActionGuard::run(this, tr("Failed to delete the kanban"), [kanbanId, &undo] {
                if (const std::optional<KbKanban> kanban = AppDatabase::instance().kbKanbanDao().getOne(kanbanId))
                    KanbanModel::deleteKanbanTree(*kanban, &undo);
            }))
            UndoOffer::offer(this, std::move(undo));
    });
}

// Serves both directions: a template becomes a kanban and a kanban becomes a template, hence the
// negated flag passed to the model. The kind is read once up front, so the final message matches
// what was done even if kanban_ changes in between.
void KanbanGridItemView::copyTemplate() {
    const bool fromTemplate = kanban_.isTemplate();
    const qint64 sourceId = kanban_.id;
    const bool copied = ActionGuard::run(
        this, fromTemplate ? tr("Failed to create Kanban from the template") : tr("Failed to create template"),
        [&] { KanbanModel::createKanbanTreeBasedOn(sourceId, !fromTemplate); });
    if (copied)
        ui::Prompts::showSnackBar(this, fromTemplate ? tr("Created Kanban from the template successfully")
                                                     : tr("Template creation completed"));
}

QRect KanbanGridItemView::labelsRect() const {
    const QFont font = nameFont();
    const int nameHeight = 2 * QFontMetrics(font).height();
    // Two name lines are reserved even for a short name, so the labels start at the same height in
    // every tile. With a line height of 20 that is 16 + 40 + 6 + 2 + 8 = 72. paintEvent adds up
    // the same parts on its own, so a change to the spacing has to be made in both.
    const int top = kPadding + nameHeight + 6 + kRuleHeight + 8;
    const int width = this->width() - 2 * (kInsetX + kPadding);
    const int height =
        labels_.empty() ? addLabel_->sizeHint().height()
                        : BoardPainting::labelChipsHeight(labels_, width, Theme::current().font(TextStyle::bodySmall));
    return {kInsetX + kPadding, top, width, height};
}

// Has to run after any change to the status, the labels or the tile's size, since the two buttons
// are placed by hand and no layout moves them.
void KanbanGridItemView::updateChildren() {
    status_->setText(statusText(kanban_.status));
    addLabel_->setVisible(labels_.empty());
    const QRect chips = labelsRect();
    addLabel_->adjustSize();
    addLabel_->move(chips.topLeft());
    status_->adjustSize();
    // Centres the button in the bottom row. For a tile 300 high and a button 24 high, the row
    // spans 260 to 292 and the button's top is 300 - 8 - (32 + 24) / 2 = 264, which leaves 4
    // pixels above and below.
    status_->move(width() - kInsetX - kPadding - status_->width(),
                  height() - kPadding / 2 - (kBottomHeight + status_->height()) / 2);
}

void KanbanGridItemView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateChildren();
}

void KanbanGridItemView::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(rect()).adjusted(kInsetX, 0, -kInsetX, 0);
    QPainterPath shape;
    shape.addRoundedRect(tile, kRadius, kRadius);
    QColor fill = theme.color(ColorRole::onSurface);
    // Focus doubles the tint and adds the outline below, so a tile reached by keyboard stands out.
    fill.setAlphaF(hasFocus() ? 0.10f : 0.05f);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        painter.setPen(QPen(theme.color(ColorRole::primary), 2));
        painter.drawPath(shape);
    }

    const int left = kInsetX + kPadding;
    const int width = this->width() - 2 * left;
    const QFont font = nameFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(theme.color(ColorRole::onSurface));
    const QStringList lines = twoLines(kanban_.name, font, width);
    int y = kPadding;
    // A name on one line moves down by half a line to sit in the middle of the space for two: with
    // a line height of 20 it starts at 26 instead of 16.
    const int nameTop = lines.size() == 1 ? y + metrics.height() / 2 : y;
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(left, nameTop + i * metrics.height(), width, metrics.height()), Qt::AlignCenter,
                         lines[i]);
    // Moves past both name lines whatever was drawn. This is the sum labelsRect() relies on: 16 +
    // 40 + 6 = 62 for the rule, then 2 + 8 more to the labels at 72.
    y += 2 * metrics.height() + 6;
    painter.fillRect(QRect(left, y, width, kRuleHeight), BoardPainting::color(kanban_.frameColor));

    const QRect chips = labelsRect();
    const QFont small = theme.font(TextStyle::bodySmall);
    if (!labels_.empty())
        BoardPainting::paintLabelChips(painter, chips.topLeft(), chips.width(), labels_, small);

    // The description fills what is left above the bottom row and fades out where it is cut.
    const int bottomTop = height() - kPadding / 2 - kBottomHeight;
    // With chips ending at 100 and the bottom row at 260, the text gets 108 to 260, a height of
    // 152. Many labels can reach into the bottom row, and then the height is held at 0 and the
    // description is skipped.
    const QRect description(left, chips.bottom() + 8, width, std::max(0, bottomTop - chips.bottom() - 8));
    if (!kanban_.description.isEmpty() && description.height() > 0) {
        // The clip must not outlive this block, or the dates in the bottom row would be cut away;
        // restore() removes it together with the font and pen.
        painter.save();
        painter.setClipRect(description);
        painter.setFont(small);
        painter.setPen(theme.color(ColorRole::onSurfaceVariant));
        const int lineHeight = QFontMetrics(small).lineSpacing();
        const QRect textRect(description.left(), description.top(), description.width(),
                             std::min(description.height(), kDescriptionLines * lineHeight));
        painter.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, kanban_.description);
        painter.restore();
        // A description cut at the bottom fades out into the tile's own colour.
        const int needed =
            QFontMetrics(small)
                .boundingRect(QRect(0, 0, textRect.width(), 1 << 20), Qt::TextWordWrap, kanban_.description)
                .height();
        // The text was measured in a box 1 << 20 pixels high, so `needed` is its full wrapped
        // height at this width. A larger value than the painted rectangle means lines were lost,
        // either to the space or to the limit of 18 lines.
        if (needed > textRect.height()) {
            const QColor page = theme.color(ColorRole::surface);
            QColor tileColour;
            // The tile's fill is nearly transparent and could not cover text, so the fade needs
            // the opaque colour the eye sees: page plus fill at its opacity. A white page (1.0)
            // under black at 0.05 gives 1.0 + (0 - 1.0) * 0.05 = 0.95. This holds as long as the
            // tile lies on the surface colour.
            tileColour.setRgbF(page.redF() + (fill.redF() - page.redF()) * fill.alphaF(),
                               page.greenF() + (fill.greenF() - page.greenF()) * fill.alphaF(),
                               page.blueF() + (fill.blueF() - page.blueF()) * fill.alphaF());
            QColor clear = tileColour;
            clear.setAlpha(0);
            // The fade covers the last line only: with a line height of 16 and a bottom of 259 it
            // runs from 243, where the text is fully visible, to 259, where it is gone.
            QLinearGradient fade(0, textRect.bottom() - lineHeight, 0, textRect.bottom());
            fade.setColorAt(0, clear);
            fade.setColorAt(1, tileColour);
            painter.fillRect(QRect(textRect.left(), textRect.bottom() - lineHeight, textRect.width(), lineHeight + 1),
                             fade);
        }
    }

    const QString duration = durationText(kanban_);
    if (!duration.isEmpty()) {
        painter.setOpacity(0.7);
        painter.setFont(small);
        painter.setPen(theme.color(ColorRole::onSurface));
        // The dates share the bottom row with the status button, so its width and a gap are taken
        // off and longer text is elided. The width is the one updateChildren() last gave the
        // button.
        const QRect durationRect(left, bottomTop, width - status_->width() - Theme::kSpace2, kBottomHeight);
        painter.drawText(durationRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(small).elidedText(duration, Qt::ElideRight, durationRect.width()));
        painter.setOpacity(1.0);
    }
}

void KanbanGridItemView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void KanbanGridItemView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // A click counts only if the left button went down on this tile and is released inside it, so
    // sliding off before letting go cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(pos);
    pressed_ = false;
    if (click) {
        // The labels' full-width strip opens the label manager, gaps beside the chips included.
        // Without labels the strip belongs to the tile, and only the "Add label" button there
        // opens the manager.
        if (!labels_.empty() && labelsRect().contains(pos))
            LabelManagerLauncher::open(this, kanban_.id);
        else
            openBoard();
    }
    QWidget::mouseReleaseEvent(event);
}

void KanbanGridItemView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        openBoard();
        return;
    }
    // The labels row has no focus of its own: Ctrl+L opens the label manager from the tile.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_L) {
        LabelManagerLauncher::open(this, kanban_.id);
        return;
    }
    // QWidget ignores keys it has no use for, which passes them on to the parent; swallowing them
    // here would cut off its key handling while a tile has focus.
    QWidget::keyPressEvent(event);
}

} // namespace orbit
