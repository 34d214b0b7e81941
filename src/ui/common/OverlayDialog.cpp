/*
 * Lays a translucent, frameless dialog over the host window, paints the scrim across it and places
 * one panel sized by fractions of the host. The constructor joins a static registry in creation
 * order and starts watching the host; present() takes the host's geometry, lays out the panel,
 * opens the dialog and then fades or slides it in. Later host moves and resizes pass through
 * eventFilter() to followHost(), and a changed size leads to resizeEvent() and a fresh layout.
 * setVisible() and keyPressEvent() share implicitDefault_, which tells a default button picked by
 * Qt from one chosen in code.
 */
#include "ui/common/OverlayDialog.h"

#include "ui/common/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

namespace orbit {

namespace {

QList<OverlayDialog*>& registry() {
    static QList<OverlayDialog*> overlays;
    return overlays;
}

} // namespace

OverlayDialog::OverlayDialog(QWidget* context)
    : QDialog(context ? context->window() : nullptr, Qt::FramelessWindowHint | Qt::Dialog),
      host_(context ? context->window() : nullptr) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the dialog, so callers must not keep a bare pointer to it past accept(),
    // reject() or close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("overlayPanel"));
    panel_->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(panel_);
    shadow->setBlurRadius(Theme::kShadowBlur);
    shadow->setOffset(0, Theme::kShadowOffsetY);
    shadow->setColor(QColor(0, 0, 0, 77));
    panel_->setGraphicsEffect(shadow);
    if (host_)
        host_->installEventFilter(this);
    registry().append(this);
}

OverlayDialog::~OverlayDialog() {
    registry().removeAll(this);
}

void OverlayDialog::setPanelFractions(double width, double height) {
    widthFraction_ = width;
    heightFraction_ = height;
    layoutPanel();
}

// With the initial fractions 0.4 and 0.6, a 1000 by 800 host gives a 400 by 480 panel. Without a
// host the dialog's own size is the base.
QSize OverlayDialog::panelSize() const {
    const QSize area = host_ ? host_->size() : size();
    return QSize(qRound(area.width() * widthFraction_), qRound(area.height() * heightFraction_));
}

void OverlayDialog::present() {
    followHost();
    layoutPanel();
    open();
    if (placement_ == Placement::center) {
        setWindowOpacity(0.0);
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(Theme::kDialogFadeMs);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        // layoutPanel() has already put the panel at its resting place; the slide ends there and
        // starts at y = height(), just below the lower edge. While slide_ is set, resizeEvent()
        // leaves the panel to the animation.
        const QRect end = panel_->geometry();
        slide_ = new QPropertyAnimation(panel_, "pos", this);
        slide_->setDuration(Theme::kSheetSlideMs);
        slide_->setEasingCurve(QEasingCurve::OutCubic);
        slide_->setStartValue(QPoint(end.x(), height()));
        slide_->setEndValue(end.topLeft());
        // The animation deletes itself when it stops, so slide_ is cleared on finish; a stale
        // pointer would keep resizeEvent() from laying out the panel again.
        connect(slide_, &QAbstractAnimation::finished, this, [this] { slide_ = nullptr; });
        slide_->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

OverlayDialog* OverlayDialog::topmost() {
    const auto& overlays = registry();
    // The registry is in creation order, so the reverse walk meets the newest overlay first; those
    // created but not shown are passed over.
    for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

QList<OverlayDialog*> OverlayDialog::openOverlays() {
    QList<OverlayDialog*> shown;
    for (OverlayDialog* overlay : registry()) {
        if (overlay->isVisible())
            shown.append(overlay);
    }
    return shown;
}

void OverlayDialog::followHost() {
    if (!host_)
        return;
    setGeometry(QRect(host_->mapToGlobal(QPoint(0, 0)), host_->size()));
}

void OverlayDialog::layoutPanel() {
    const QSize wanted = panelSize();
    QRect target(QPoint(0, 0), wanted);
    // For a 1000 by 800 window and a 400 by 480 panel, bottom placement gives x = (1000 - 400) / 2
    // = 300 and y = 800 - 480 = 320, flush with the lower edge.
    if (placement_ == Placement::center)
        target.moveCenter(rect().center());
    else
        target.moveTopLeft(QPoint((width() - wanted.width()) / 2, height() - wanted.height()));
    panel_->setGeometry(target);
}

void OverlayDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::current().color(ColorRole::scrim));
}

void OverlayDialog::mousePressEvent(QMouseEvent* event) {
    if (dismissOnScrim_ && !panel_->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void OverlayDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!slide_)
        layoutPanel();
}

void OverlayDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    followHost();
}

void OverlayDialog::setVisible(bool visible) {
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    // On showing, QDialog makes the first "auto-default" push button the default when it has none of its own
    // yet, even over a button the code chose before the dialog was built around it: in an editor whose first
    // button is "Abandon" or "Delete", Enter in a text field would throw the person's work away. The chosen
    // button stays the default; one QDialog picks by itself is remembered and never pressed by Enter.
    const auto currentDefault = [this]() -> QPushButton* {
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault())
                return button;
        }
        return nullptr;
    };
    QPushButton* chosen = currentDefault();
    QDialog::setVisible(visible);
    implicitDefault_ = nullptr;
    if (chosen)
        chosen->setDefault(true);
    else
        implicitDefault_ = currentDefault();
}

void OverlayDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier; masking it makes that key count as plain Enter,
    // while Ctrl+Enter or Shift+Enter still goes to QDialog, as Escape does.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A focused auto-default button has taken Enter itself before it gets here. Otherwise Enter presses the
    // button the dialog's code made the default, never one QDialog picked, and else nothing.
    QPushButton* target = nullptr;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->isDefault() && button != implicitDefault_ && button->isVisible()) {
            target = button;
            break;
        }
    }
    // A disabled default button still ends the search, so Enter then does nothing rather than
    // press another button.
    if (target && target->isVisible() && target->isEnabled())
        target->click();
    event->accept();
}

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followHost();
    return QDialog::eventFilter(watched, event);
}

} // namespace orbit
