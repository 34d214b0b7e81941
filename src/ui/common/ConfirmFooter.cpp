/*
 * Lays out one filled default button between two equal stretches, which keep it centred at any
 * width; the minimum of 160 holds for short texts, and longer ones widen the button.
 */
#include "ui/common/ConfirmFooter.h"

#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace orbit {

ConfirmFooter::ConfirmFooter(const QString& text, const QString& buttonObjectName, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(text, this);
    button_->setObjectName(buttonObjectName);
    Theme::setButtonStyle(button_, ButtonStyle::filled);
    button_->setDefault(true);
    button_->setMinimumWidth(160);
    row->addStretch(1);
    row->addWidget(button_);
    row->addStretch(1);
}

} // namespace orbit
