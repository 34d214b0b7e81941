#include "ui/common/TextField.h"

#include "ui/common/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orbit {

TextField::TextField(const QString& label, const QString& hint, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace1);
    label_ = new QLabel(label, this);
    label_->setObjectName(QStringLiteral("fieldLabel"));
    Theme::setTextStyle(label_, TextStyle::bodySmall);
    Theme::setStyleProperty(label_, "tone", QStringLiteral("secondary"));
    layout->addWidget(label_);
    edit_ = new QLineEdit(this);
    edit_->setPlaceholderText(hint);
    // Long hints are cut in narrow fields; the tooltip keeps them readable.
    edit_->setToolTip(hint);
    edit_->setAccessibleName(label);
    edit_->setAccessibleDescription(hint);
    label_->setBuddy(edit_);
    layout->addWidget(edit_);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("fieldError"));
    Theme::setTextStyle(error_, TextStyle::bodySmall);
    Theme::setStyleProperty(error_, "tone", QStringLiteral("error"));
    error_->hide();
    layout->addWidget(error_);
    setFocusProxy(edit_);
}

QString TextField::text() const {
    return edit_->text();
}
void TextField::setText(const QString& text) {
    edit_->setText(text);
}

void TextField::setLabel(const QString& label) {
    label_->setText(label);
    edit_->setAccessibleName(label);
}

QString TextField::label() const {
    return label_->text();
}

void TextField::setError(const QString& message) {
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    // Assistive technology reads the message with the field (the change itself is announced too).
    edit_->setAccessibleDescription(message.isEmpty() ? edit_->placeholderText() : message);
    Theme::setStyleProperty(edit_, "error", !message.isEmpty());
}

QString TextField::error() const {
    return error_->isHidden() ? QString() : error_->text();
}

void TextField::setDigitsOnly(int maximum) {
    edit_->setMaxLength(maximum);
    edit_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maximum)), edit_));
    edit_->setInputMethodHints(Qt::ImhDigitsOnly);
}

void TextField::setReadOnlyField(bool readOnly) {
    edit_->setReadOnly(readOnly);
    Theme::setStyleProperty(edit_, "readOnlyField", readOnly);
}

} // namespace orbit
