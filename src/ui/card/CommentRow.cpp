/*
 * Edits one comment: its text, its colour and its removal. setRecord fills the field and repaints
 * the bar, while the handlers send changes to CardService by id, guarded by ActionGuard. The
 * handlers leave comment_ alone, so a newly picked colour appears on the bar only when setRecord
 * brings the changed record.
 */
#include "ui/card/CommentRow.h"

#include "core/kanban/CardService.h"
#include "ui/card/RowTextField.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/IconButton.h"
#include "ui/common/Theme.h"
#include "ui/common/UndoOffer.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace orbit {

namespace {

// Draws the colour sample for a menu entry, a disc 14 wide inside a transparent 16 by 16 pixmap,
// which leaves one pixel free on each side for the smoothed edge.
QIcon circle(qint64 argb) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(quint32(argb)));
    painter.drawEllipse(QRectF(1, 1, 14, 14));
    return QIcon(pixmap);
}

} // namespace

CommentRow::CommentRow(const KbComment& comment, QWidget* parent) : QWidget(parent), comment_(comment) {
    setObjectName(QStringLiteral("commentRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    bar_ = new QToolButton(this);
    bar_->setObjectName(QStringLiteral("commentColorBar"));
    bar_->setAccessibleName(tr("Comment color"));
    bar_->setToolTip(tr("Comment color"));
    bar_->setFixedSize(10, 36);
    bar_->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(bar_);
    field_ = new RowTextField(tr("Please enter the content of the comment"), 512, this);
    layout->addWidget(field_, 1);
    delete_ = new IconButton(QStringLiteral("delete"), tr("Delete comment"), this);
    delete_->setObjectName(QStringLiteral("deleteCommentButton"));
    delete_->setIconColor(Theme::red());
    layout->addWidget(delete_, 0, Qt::AlignTop);
    setRecord(comment);

    connect(bar_, &QToolButton::clicked, this, &CommentRow::openColorMenu);
    connect(field_, &RowTextField::edited, this, &CommentRow::edited);
    connect(field_, &RowTextField::commitRequested, this, [this] { saveText(); });
    connect(delete_, &QToolButton::clicked, this, [this] {
        const qint64 id = comment_.id;
        // Filled by deleteComment during the guarded call, then moved into the offer only if that
        // call succeeded.
        UndoAction undo;
        if (ActionGuard::run(this, tr("Failed to delete the comment"),
                             [id, &undo] { CardService::deleteComment(id, &undo); }))
            UndoOffer::offer(this, std::move(undo));
    });
}

void CommentRow::setRecord(const KbComment& comment) {
    comment_ = comment;
    field_->setStoredText(comment.content);
    paintBar();
}

// The colour is written into the style sheet text, so the sheet has to be set again for each
// record. The focus rule brings back a border that the base rule turns off; without it keyboard
// focus would not show on the bar.
void CommentRow::paintBar() {
    const Theme& theme = Theme::current();
    bar_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 3px; }"
                                       "QToolButton:focus { border: 2px solid %2; }")
                            .arg(Theme::cssColor(QColor::fromRgba(quint32(comment_.color))),
                                 Theme::cssColor(theme.color(ColorRole::primary))));
}

void CommentRow::openColorMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("commentColorMenu"));
    // popup returns while the menu is still open, so the menu lives on the heap and deletes itself
    // on closing. Without this attribute, each opening would leave another menu behind as a child
    // of the row.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const qint64 argb : CardService::commentColors()) {
        QAction* action = menu->addAction(circle(argb), tr("Comment color"));
        action->setData(argb);
        // The colour is captured per entry, but the id is read from comment_ only when the entry
        // is triggered.
        connect(action, &QAction::triggered, this, [this, argb] {
            const qint64 id = comment_.id;
            ActionGuard::run(this, tr("Failed to save the comment"),
                             [id, argb] { CardService::setCommentColor(id, argb); });
        });
    }
    menu->popup(bar_->mapToGlobal(QPoint(bar_->width(), 0)));
}

// True means that nothing is left to write, either because no text was pending or because the
// write succeeded. After a failure the field is not marked as saved.
bool CommentRow::saveText() {
    if (!field_->hasPendingText())
        return true;
    const qint64 id = comment_.id;
    const QString text = field_->text();
    const bool ok =
        ActionGuard::run(this, tr("Failed to save the comment"), [id, text] { CardService::setCommentText(id, text); });
    if (ok)
        field_->markSaved();
    return ok;
}

} // namespace orbit
