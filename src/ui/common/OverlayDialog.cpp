#include "ui/common/OverlayDialog.h"

#include "ui/common/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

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
        const QRect end = panel_->geometry();
        slide_ = new QPropertyAnimation(panel_, "pos", this);
        slide_->setDuration(Theme::kSheetSlideMs);
        slide_->setEasingCurve(QEasingCurve::OutCubic);
        slide_->setStartValue(QPoint(end.x(), height()));
        slide_->setEndValue(end.topLeft());
        connect(slide_, &QAbstractAnimation::finished, this, [this] { slide_ = nullptr; });
        slide_->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

OverlayDialog* OverlayDialog::topmost() {
    const auto& overlays = registry();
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

bool OverlayDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        followHost();
    return QDialog::eventFilter(watched, event);
}

} // namespace orbit
