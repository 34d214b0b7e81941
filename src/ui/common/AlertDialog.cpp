/*
 * Builds a centred panel with a title, a message, optional content and a row of buttons that stays
 * hidden until the first one is added. Adding content or a button lays the panel out again, since
 * its size follows what it holds. Write buttons are plain buttons that never close by themselves,
 * with a second click handler that closes the alert once ActionGuard reports success.
 */
#include "ui/common/AlertDialog.h"

#include "ui/common/ActionGuard.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kAlertWidth = 400;
} // namespace

AlertDialog::AlertDialog(QWidget* context, const QString& title, const QString& message) : OverlayDialog(context) {
    setWindowTitle(title);
    // Holds only until addAction() is called, which turns it off.
    setDismissOnScrim(true);
    Theme::setPanelShape(panel(), PanelShape::alert);
    layout_ = new QVBoxLayout(panel());
    layout_->setContentsMargins(Theme::kSpace6, Theme::kSpace6, Theme::kSpace6, Theme::kSpace6);
    layout_->setSpacing(Theme::kSpace4);
    auto* heading = PlainText::label(title, panel());
    heading->setObjectName(QStringLiteral("alertTitle"));
    heading->setWordWrap(true);
    Theme::setTextStyle(heading, TextStyle::headlineSmall);
    layout_->addWidget(heading);
    message_ = PlainText::label(message, panel());
    message_->setObjectName(QStringLiteral("alertMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Theme::setTextStyle(message_, TextStyle::bodyMedium);
    Theme::setTone(message_, Tone::secondary);
    message_->setVisible(!message.isEmpty());
    layout_->addWidget(message_);
    actionRow_ = new QWidget(panel());
    actions_ = new QHBoxLayout(actionRow_);
    actions_->setContentsMargins(0, Theme::kSpace2, 0, 0);
    actions_->setSpacing(Theme::kSpace2);
    // The stretch comes first and takes the spare width, which pushes the buttons to the right in
    // the order they are added.
    actions_->addStretch(1);
    actionRow_->setVisible(false);
    layout_->addWidget(actionRow_);
}

// The content goes just above the button row, whether or not buttons were added before. A second
// call puts its widget below the first one.
void AlertDialog::setContent(QWidget* content) {
    content->setParent(panel());
    layout_->insertWidget(layout_->indexOf(actionRow_), content);
    layoutPanel();
}

QPushButton* AlertDialog::addAction(const QString& text, std::function<void()> onClick, bool closes,
                                    const QString& objectName) {
    // Alerts with an explicit choice are answered by their buttons only.
    setDismissOnScrim(false);
    auto* button = new QPushButton(text, actionRow_);
    button->setObjectName(objectName);
    Theme::setButtonStyle(button, ButtonStyle::text);
    // The callback runs before the alert closes, so it can still read what was entered. An empty
    // callback is allowed, and addWriteAction() relies on that.
    connect(button, &QPushButton::clicked, this, [this, onClick = std::move(onClick), closes] {
        if (onClick)
            onClick();
        if (closes)
            close();
    });
    actions_->addWidget(button);
    actionRow_->setVisible(true);
    layoutPanel();
    return button;
}

QPushButton* AlertDialog::addWriteAction(const QString& text, const QString& failureText, std::function<void()> write,
                                         const QString& objectName) {
    // Passing no callback and closes = false leaves the click to the handler below; with true the
    // alert would close even after a failed write.
    QPushButton* button = addAction(text, {}, false, objectName);
    connect(button, &QPushButton::clicked, this, [this, failureText, write = std::move(write)] {
        if (ActionGuard::run(this, failureText, write))
            close();
    });
    return button;
}

void AlertDialog::showEvent(QShowEvent* event) {
    OverlayDialog::showEvent(event);
    // No button is preselected: Tab reaches them, a click answers.
    panel()->setFocusPolicy(Qt::ClickFocus);
    // The panel takes the focus after the base class has handled the show, so that Enter or Space
    // does not press a button by accident.
    panel()->setFocus(Qt::OtherFocusReason);
}

void AlertDialog::layoutPanel() {
    // The width is 400 at most and 200 at least: with 900 left between the margins it is 400, with
    // 300 it is 300, with 150 it is 200.
    const int width = qMin(kAlertWidth, qMax(200, this->width() - 2 * Theme::kSpace8));
    panel()->setFixedWidth(width);
    // Word-wrapped labels need the height for this very width; a layout without such a height
    // reports no positive value, and the size hint is used. The limit is the window's height less
    // the margins, but not below 120: content of 300 gets 300 where 500 is left, and 120 where
    // only 80 is left.
    const int height = qMin(panel()->layout()->heightForWidth(width) > 0 ? panel()->layout()->heightForWidth(width)
                                                                         : panel()->sizeHint().height(),
                            qMax(120, this->height() - 2 * Theme::kSpace8));
    QRect target(0, 0, width, height);
    target.moveCenter(rect().center());
    panel()->setGeometry(target);
}

} // namespace orbit
