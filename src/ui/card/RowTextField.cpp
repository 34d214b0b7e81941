/*
 * Combines a borderless line edit with an error label and compares what is typed with the text
 * last stored. Typing emits edited(); leaving the field or pressing Enter asks the owner to save,
 * but only for a non-empty text that differs. After saving, the owner calls markSaved(), or the
 * same text stays pending and is offered again.
 */
#include "ui/card/RowTextField.h"

#include "ui/common/LimitedLineEdit.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orbit {

RowTextField::RowTextField(const QString& hint, int inputLimit, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    edit_ = new LimitedLineEdit(this);
    edit_->setObjectName(QStringLiteral("rowTextEdit"));
    edit_->setInputLimit(inputLimit);
    edit_->setPlaceholderText(hint);
    edit_->setAccessibleName(hint);
    edit_->setFrame(false);
    edit_->setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; }"));
    PlainText::setToolTip(edit_, hint);
    layout->addWidget(edit_);
    error_ = PlainText::label(QString(), this);
    error_->setObjectName(QStringLiteral("rowTextError"));
    Theme::setTextStyle(error_, TextStyle::bodySmall);
    Theme::setTone(error_, Tone::error);
    error_->hide();
    layout->addWidget(error_);
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textEdited, this, [this] { Q_EMIT edited(); });
    connect(edit_, &QLineEdit::editingFinished, this, [this] {
        if (hasPendingText())
            Q_EMIT commitRequested();
    });
}

QString RowTextField::text() const {
    return edit_->text();
}

void RowTextField::setStoredText(const QString& text) {
    // Compared with the old stored text, so this must run before stored_ is replaced. An emptied
    // field counts as an edit here and is left alone, although hasPendingText() is false for it.
    const bool pending = edit_->text().trimmed() != stored_;
    stored_ = text;
    if (!pending && edit_->text() != text)
        edit_->setText(text);
}

bool RowTextField::hasPendingText() const {
    const QString trimmed = edit_->text().trimmed();
    return !trimmed.isEmpty() && trimmed != stored_;
}

bool RowTextField::validate() {
    const bool valid = !edit_->text().trimmed().isEmpty();
    error_->setText(valid ? QString() : tr("Required"));
    error_->setVisible(!valid);
    // Reads the label, so the label's text has to be set first.
    edit_->setAccessibleDescription(valid ? QString() : error_->text());
    return valid;
}

void RowTextField::markSaved() {
    stored_ = edit_->text().trimmed();
}

} // namespace orbit
