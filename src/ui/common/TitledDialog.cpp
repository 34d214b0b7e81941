/*
 * Frames a caller's widget with a header and an optional footer inside the panel that
 * OverlayDialog supplies. The constructor does the whole layout, showEvent then chooses where the
 * keyboard focus starts, and reject runs the caller's callback before the base class closes the
 * dialog.
 */
#include "ui/common/TitledDialog.h"

#include "ui/common/IconButton.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orbit {

QSizeF TitledDialog::fractions(DialogSize size) {
    switch (size) {
    case DialogSize::small:
        return {0.4, 0.6};
    case DialogSize::medium:
        return {0.6, 0.9};
    case DialogSize::large:
        return {1.0, 1.0};
    }
    // Only a number cast to the enum from outside its values gets here; it is treated as small.
    return {0.4, 0.6};
}

TitledDialog::TitledDialog(QWidget* context, QWidget* content, DialogSize size, const QString& title, QWidget* footer,
                           std::function<void()> onClose, bool useScrollView)
    : OverlayDialog(context), content_(content), onClose_(std::move(onClose)) {
    const QSizeF f = fractions(size);
    setPanelFractions(f.width(), f.height());
    setWindowTitle(title);

    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(Theme::kDialogMargin, Theme::kDialogMargin, Theme::kDialogMargin, Theme::kDialogMargin);
    layout->setSpacing(Theme::kDialogGap);

    // The title is centred on the whole panel: a spacer as wide as the close button balances it.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addSpacing(Theme::kIconButtonSize);
    title_ = PlainText::label(title, panel());
    title_->setObjectName(QStringLiteral("dialogTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    Theme::setTextStyle(title_, TextStyle::titleLarge);
    header->addWidget(title_, 1);
    closeButton_ = new IconButton(QStringLiteral("close"), tr("Close"), panel());
    closeButton_->setObjectName(QStringLiteral("dialogClose"));
    connect(closeButton_, &QToolButton::clicked, this, &TitledDialog::reject);
    header->addWidget(closeButton_);
    layout->addLayout(header);

    // The body takes all spare height, which keeps the footer at the bottom edge. Without content
    // an empty stretch does the same.
    if (content_) {
        if (useScrollView) {
            auto* scroll = new QScrollArea(panel());
            scroll->setObjectName(QStringLiteral("dialogScroll"));
            // The content follows the viewport's width, and since there is no horizontal bar it
            // must be able to shrink to the panel.
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setWidget(content_);
            layout->addWidget(scroll, 1);
        } else {
            content_->setParent(panel());
            layout->addWidget(content_, 1);
        }
    } else {
        layout->addStretch(1);
    }
    if (footer) {
        footer->setParent(panel());
        layout->addWidget(footer);
    }
}

void TitledDialog::setTitle(const QString& title) {
    PlainText::setLabel(title_, title);
    setWindowTitle(title);
}

void TitledDialog::showEvent(QShowEvent* event) {
    OverlayDialog::showEvent(event);
    // Start in the body (the first field of a form), not on the close button.
    if (!content_)
        return;
    // The search follows the object tree, not the tab order. isVisibleTo skips widgets hidden
    // within the dialog, such as the other pages of a stack.
    for (QWidget* child : content_->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(this) && child->isEnabled()) {
            child->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // With no field to fill in, the panel itself takes the focus. ClickFocus keeps it out of the
    // tab order.
    panel()->setFocusPolicy(Qt::ClickFocus);
    panel()->setFocus(Qt::OtherFocusReason);
}

void TitledDialog::reject() {
    if (closing_)
        return;
    // Set before the callback runs, so a callback that calls reject again returns at the check
    // above instead of running twice.
    closing_ = true;
    if (onClose_)
        onClose_();
    OverlayDialog::reject();
}

} // namespace orbit
