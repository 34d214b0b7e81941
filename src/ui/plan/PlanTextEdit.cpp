/*
 * Lets a text field fit its height to its wrapped lines and tells typed changes from those set by
 * the program. Each change is compared with accepted_, the last text let through: it is either put
 * back whole or becomes the new accepted text and is reported as an edit. settingText_ is raised
 * around the program's own changes so that they skip this check.
 */
#include "ui/plan/PlanTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace orbit {

PlanTextEdit::PlanTextEdit(int minLines, int maxLines, int inputLimit, QWidget* parent)
    : QPlainTextEdit(parent), minLines_(minLines), maxLines_(maxLines), limit_(inputLimit) {
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &PlanTextEdit::onContentsChanged);
    // Catches rewrapping too, where a new width changes the number of lines but not the text.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &PlanTextEdit::fitHeight);
    fitHeight();
}

void PlanTextEdit::setStoredText(const QString& text) {
    // An equal text is not set again, since setPlainText() would reset the cursor and the undo
    // history.
    if (text == toPlainText()) {
        accepted_ = text;
        edited_ = false;
        return;
    }
    settingText_ = true;
    setPlainText(text);
    settingText_ = false;
    accepted_ = text;
    edited_ = false;
}

void PlanTextEdit::onContentsChanged() {
    if (settingText_)
        return;
    const QString text = toPlainText();
    // Typing may not grow the text past the limit, or past its own length when a stored text is longer.
    if (limit_ > 0 && text.size() > std::max<qsizetype>(limit_, accepted_.size()) && text.size() > accepted_.size()) {
        // The whole change is undone, not cut to fit, and the cursor returns to where it was:
        // pasting 3 characters at position 4 leaves it at 7, and 7 - 3 = 4.
        const int cursor = std::max(0, textCursor().position() - int(text.size() - accepted_.size()));
        settingText_ = true;
        setPlainText(accepted_);
        settingText_ = false;
        QTextCursor restored = textCursor();
        restored.setPosition(std::min(cursor, int(accepted_.size())));
        setTextCursor(restored);
        return;
    }
    // The signal also comes when only formatting changes, which is no edit.
    if (text == accepted_)
        return;
    accepted_ = text;
    edited_ = true;
    Q_EMIT edited();
}

void PlanTextEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusLeft();
}

void PlanTextEdit::keyPressEvent(QKeyEvent* event) {
    // Escape leaves the field to the dialog or sheet around it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

int PlanTextEdit::heightFor(int lines) const {
    const QMargins margins = contentsMargins();
    // Three lines at a spacing of 20 with a document margin of 4 and no contents margins give 68.
    return lines * fontMetrics().lineSpacing() + int(document()->documentMargin() * 2) + margins.top() +
           margins.bottom();
}

void PlanTextEdit::fitHeight() {
    int lines = 0;
    // Counts lines as wrapped, so paragraphs of 3 and 1 lines make 4; an empty or not yet laid out
    // paragraph counts as one.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    const int shown = std::clamp(lines, minLines_, maxLines_);
    setFixedHeight(heightFor(shown));
    setVerticalScrollBarPolicy(lines > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QSize PlanTextEdit::sizeHint() const {
    return {QPlainTextEdit::sizeHint().width(), height()};
}

QSize PlanTextEdit::minimumSizeHint() const {
    return {80, heightFor(minLines_)};
}

} // namespace orbit
