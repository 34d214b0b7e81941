/*
 * Builds a field that can only be looked at: one row with an icon in the theme's muted text
 * colour, followed by a literal text label.
 */
#include "ui/common/LabelTextFieldView.h"

#include "ui/common/IconProvider.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orbit {

LabelTextFieldView::LabelTextFieldView(const QString& icon, const QString& label, QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace1, Theme::kSpace2, Theme::kSpace1, Theme::kSpace2);
    layout->setSpacing(Theme::kSpace3);
    auto* glyph = new QLabel(this);
    glyph->setPixmap(IconProvider::pixmap(icon, Theme::current().color(ColorRole::onSurfaceVariant), Theme::kIconSize,
                                          devicePixelRatioF()));
    layout->addWidget(glyph);
    label_ = PlainText::label(label, this);
    label_->setObjectName(QStringLiteral("labelTextFieldLabel"));
    Theme::setTextStyle(label_, TextStyle::bodyLarge);
    label_->setTextInteractionFlags(Qt::NoTextInteraction);
    // Stretch 1 against the icon's 0 gives all the spare width to the label, so the icon stays at
    // the start of the row.
    layout->addWidget(label_, 1);
}

QString LabelTextFieldView::label() const {
    return label_->text();
}

} // namespace orbit
