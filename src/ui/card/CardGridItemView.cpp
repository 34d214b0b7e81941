/*
 * Shows one card as a tile, partly with child widgets and partly by painting: the texts are
 * labels, while the tinted background, the focus outline and the colour dot come from
 * paintEvent(). New data enters through setRecord(), which refills the children and asks for a
 * repaint, as the painted parts read card_ directly. The name is shortened to the label's width,
 * so a resize repeats that step. A click, the activation keys and the menu's Edit action all meet
 * in openEditor().
 */
#include "ui/card/CardGridItemView.h"

#include "core/i18n/LocaleFormat.h"
#include "core/kanban/CardService.h"
#include "ui/card/FlowLayout.h"
#include "ui/card/LabelChip.h"
#include "ui/card/LabelChipRow.h"
#include "ui/card/ReminderChip.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconProvider.h"
#include "ui/common/IconText.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"
#include "ui/common/UndoOffer.h"
#include "ui/kanban/CardEditorLauncher.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orbit {

namespace {

constexpr int kDot = 12;
constexpr int kDescriptionLines = 18;

QString dayText(qint64 ms) {
    return LocaleFormat::formatDate(ms, QString::fromLatin1(LocaleFormat::kYMMMd));
}

} // namespace

// Creates the widgets empty and lets setRecord() fill them at the end, so a first display and a
// later update take the same path. Whatever setRecord() touches must exist before that call.
CardGridItemView::CardGridItemView(const KbCard& card, QWidget* parent) : QFrame(parent), card_(card) {
    setObjectName(QStringLiteral("cardGridItem"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace3, Theme::kSpace2, Theme::kSpace3, Theme::kSpace2);
    layout->setSpacing(Theme::kSpace1);

    auto* header = new QHBoxLayout;
    // The left margin keeps room for the dot, which is painted and so unknown to the layout: its
    // 12 pixels plus a gap of kSpace2 before the name.
    header->setContentsMargins(kDot + Theme::kSpace2, 0, 0, 0);
    name_ = PlainText::label(QString(), this);
    name_->setObjectName(QStringLiteral("cardName"));
    // With the horizontal hint ignored, a long name cannot widen the tile. The label takes the
    // width it is given, and elideName() fits the text to that.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(name_, 1);
    layout->addLayout(header);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("cardRule"));
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, Theme::current().color(ColorRole::outlineVariant));
    rule->setPalette(rulePalette);
    layout->addWidget(rule);

    summary_ = new QWidget(this);
    summaryLayout_ = new FlowLayout(summary_, Theme::kSpace3, Theme::kSpace1);
    QSizePolicy summaryPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The flag tells the outer layout to ask for a height that suits the width, as items that wrap
    // onto more lines need.
    summaryPolicy.setHeightForWidth(true);
    summary_->setSizePolicy(summaryPolicy);
    layout->addWidget(summary_);
    labels_ = new LabelChipRow(card.id, false, this);
    layout->addWidget(labels_);
    description_ = PlainText::label(QString(), this);
    description_->setObjectName(QStringLiteral("cardDescription"));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Theme::setTextStyle(description_, TextStyle::bodySmall);
    // Must follow setTextStyle(), because the line spacing is read from the label's own font. At a
    // spacing of 16 the limit is 288 pixels, and longer text is cut off there.
    description_->setMaximumHeight(description_->fontMetrics().lineSpacing() * kDescriptionLines);
    layout->addWidget(description_);
    layout->addStretch(1);

    ContextMenu::attach(this, [this](QMenu* menu, const QPoint&) {
        menu->addAction(tr("Edit"), this, &CardGridItemView::openEditor);
        QAction* remove = menu->addAction(IconProvider::icon(QStringLiteral("delete"), Theme::red()), tr("Delete"));
        // The id is captured when the menu is filled, so Delete acts on the card the menu was
        // opened for, even if setRecord() replaces card_ before the click.
        connect(remove, &QAction::triggered, this, [this, id = card_.id] {
            UndoAction undo;
            if (ActionGuard::run(this, tr("Failed to delete the card"),
                                 [id, &undo] { CardService::deleteCard(id, &undo); }))
                UndoOffer::offer(this, std::move(undo));
        });
    });
    setRecord(card);
}

void CardGridItemView::setRecord(const KbCard& card) {
    card_ = card;
    const bool done = card.status == 1;
    QFont font = Theme::current().font(TextStyle::titleMedium);
    font.setBold(true);
    font.setStrikeOut(done);
    name_->setFont(font);
    // Needs card_ and the new font in place, since bold letters are wider and the text is cut by
    // measuring them. The tooltip and the accessible name below keep the full name.
    elideName();
    PlainText::setToolTip(name_, card.name);
    setAccessibleName(card.name);

    // takeAt() takes the item out of the layout but deletes nothing, so the widget and the layout
    // item are both freed here. Without this, the old entries would remain beside the new ones.
    while (QLayoutItem* item = summaryLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (card.hasReminder())
        addSummary(QStringLiteral("reminderItem"), QStringLiteral("schedule"), ReminderChip::timeText(card.remindTime));
    // A start alone shows one day, and a start with an end shows both joined by " - ". An end
    // without a start shows nothing.
    if (card.startDate > 0) {
        QString duration = dayText(card.startDate);
        if (card.endDate != 0)
            duration += QStringLiteral(" - ") + dayText(card.endDate);
        addSummary(QStringLiteral("durationItem"), QStringLiteral("date_range"), duration);
    }
    // Shown as a bare count of minutes, so an hour and a half reads "90". Zero adds no entry.
    if (const qint64 minutes = CardService::spentMinutes(card); minutes > 0)
        addSummary(QStringLiteral("spentItem"), QStringLiteral("timer"), QString::number(minutes));
    // Done items come first: 3 of 5 reads "3/5".
    if (card.listCount > 0)
        addSummary(QStringLiteral("checklistItem"), QStringLiteral("checklist"),
                   QStringLiteral("%1/%2").arg(card.listDoneCount).arg(card.listCount));
    if (card.commentCount > 0)
        addSummary(QStringLiteral("commentItem"), QStringLiteral("comment"), QString::number(card.commentCount));
    // An empty row is hidden, so the layout leaves no gap between the rule and the labels.
    summary_->setVisible(summaryLayout_->count() > 0);
    PlainText::setLabel(description_, card.description);
    description_->setVisible(!card.description.isEmpty());
    update();
}

void CardGridItemView::addSummary(const QString& objectName, const QString& icon, const QString& text) {
    auto* item = new IconText(text, icon, TextStyle::bodySmall, summary_);
    item->setObjectName(objectName);
    item->setColor(QColor(0x9E, 0x9E, 0x9E));
    summaryLayout_->addWidget(item);
}

// Read from the layout, so the list matches the last setRecord(). The pointers are good until the
// next one, which deletes these widgets.
QList<IconText*> CardGridItemView::summaryItems() const {
    QList<IconText*> items;
    for (int i = 0; i < summaryLayout_->count(); ++i) {
        if (auto* item = qobject_cast<IconText*>(summaryLayout_->itemAt(i)->widget()))
            items << item;
    }
    return items;
}

void CardGridItemView::openEditor() {
    CardEditorLauncher::open(this, {.cardId = card_.id});
}

void CardGridItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = card_.status == 1 ? QColor(0x4C, 0xAF, 0x50) : QColor(0x9E, 0x9E, 0x9E);
    background.setAlphaF(0.1f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::kCardRadius, Theme::kCardRadius);
    painter.fillPath(path, background);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::current().color(ColorRole::primary), 2));
        painter.drawPath(path);
    }
    // The dot's left edge falls on the layout's left margin, which is why kSpace3 is added to the
    // frame's own margin. QRect::center() gives whole pixels: a name box at 8 and 21 high yields
    // 18, and the added 0.5 gives the true middle, 18.5.
    const QRect nameBox = name_->geometry();
    QRectF dot(0, 0, kDot, kDot);
    dot.moveCenter(QPointF(contentsMargins().left() + Theme::kSpace3 + kDot / 2.0, nameBox.center().y() + 0.5));
    // The focus outline may have left its pen set, which would draw a ring around the dot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(LabelChip::color(card_.frameColor));
    painter.drawEllipse(dot);
}

void CardGridItemView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The layout has already given the label its new width when this handler runs, so the name is
    // measured against the right space.
    elideName();
}

// Cuts from card_.name and not from the label's text, so letters come back when the tile grows. A
// label without a width is treated as 200 pixels wide until a resize brings the real one.
void CardGridItemView::elideName() {
    const int width = name_->width() > 0 ? name_->width() : 200;
    PlainText::setLabel(name_, QFontMetrics(name_->font()).elidedText(card_.name, Qt::ElideRight, width));
}

void CardGridItemView::mouseReleaseEvent(QMouseEvent* event) {
    // The release goes to the widget that was pressed, wherever the pointer is by then, so
    // dragging off the tile before letting go cancels the click. Other buttons are left to the
    // base class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        openEditor();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void CardGridItemView::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are separate keys in Qt, the second being the one on the keypad. Other keys
    // go on to the base class, so that they can reach the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        openEditor();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace orbit
