/*
 * Stacks a caption, a limited line edit and a message line that stays hidden while there is no
 * error. The look depends on two things, the message text and the edit's read-only flag:
 * setError() and setReadOnlyField() each change one and then call updateFieldStyle(), which reads
 * both.
 */
#include "ui/common/TextField.h"

#include "ui/common/LimitedLineEdit.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orbit {

TextField::TextField(const QString& label, const QString& hint, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace1);
    label_ = PlainText::label(label, this);
    label_->setObjectName(QStringLiteral("fieldLabel"));
    Theme::setTextStyle(label_, TextStyle::bodySmall);
    Theme::setTone(label_, Tone::secondary);
    layout->addWidget(label_);
    edit_ = new LimitedLineEdit(this);
    edit_->setPlaceholderText(hint);
    // Long hints are cut in narrow fields; the tooltip keeps them readable.
    PlainText::setToolTip(edit_, hint);
    edit_->setAccessibleName(label);
    edit_->setAccessibleDescription(hint);
    label_->setBuddy(edit_);
    layout->addWidget(edit_);
    error_ = PlainText::label(QString(), this);
    error_->setObjectName(QStringLiteral("fieldError"));
    Theme::setTextStyle(error_, TextStyle::bodySmall);
    Theme::setTone(error_, Tone::error);
    error_->hide();
    layout->addWidget(error_);
    // Focus given to this widget goes on to the line edit.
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

// The message must be stored before updateFieldStyle() runs, because that decides by the label's
// text.
void TextField::setError(const QString& message) {
    error_->setText(message);
    error_->setVisible(!message.isEmpty());
    // Assistive technology reads the message with the field (the change itself is announced too).
    edit_->setAccessibleDescription(message.isEmpty() ? edit_->placeholderText() : message);
    updateFieldStyle();
}

// isHidden() reads the label's own flag, so a message is reported even before the window is shown.
QString TextField::error() const {
    return error_->isHidden() ? QString() : error_->text();
}

void TextField::setInputLimit(int limit) {
    edit_->setInputLimit(limit);
}

void TextField::setDigitsOnly(int maximum) {
    edit_->setInputLimit(maximum);
    // Compares with ASCII digits; QChar::isDigit() would also let in the digits of other scripts.
    edit_->setCharacterFilter([](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    // Only advises on-screen keyboards; the filter does the enforcing.
    edit_->setInputMethodHints(Qt::ImhDigitsOnly);
}

void TextField::setReadOnlyField(bool readOnly) {
    edit_->setReadOnly(readOnly);
    updateFieldStyle();
}

void TextField::updateFieldStyle() {
    // A message on a read-only field still needs its red border to be seen.
    FieldStyle style = FieldStyle::outlined;
    // The error is tested first: a read-only field with a message gets the error style, and
    // returns to readOnly once the message is cleared.
    if (!error_->text().isEmpty())
        style = FieldStyle::error;
    else if (edit_->isReadOnly())
        style = FieldStyle::readOnly;
    Theme::setFieldStyle(edit_, style);
}

} // namespace orbit
