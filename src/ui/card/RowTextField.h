#pragma once

#include <QWidget>

class QLabel;

namespace orbit {

class LimitedLineEdit;

// The borderless text of a checklist, item or comment row, with its "Required" message below. It knows
// the text last stored: a text typed since then is pending until it is saved (when the field loses the
// focus, or when the editor closes), and a stored text arriving from the database never replaces what
// the person is typing.
class RowTextField : public QWidget {
    Q_OBJECT
public:
    RowTextField(const QString& hint, int inputLimit, QWidget* parent = nullptr);
    LimitedLineEdit* edit() const { return edit_; }
    QString text() const;
    // The text as stored now; shown unless an edit is pending.
    void setStoredText(const QString& text);
    // A trimmed text that differs from the stored one and is not empty: what a save writes.
    bool hasPendingText() const;
    // Shows or clears "Required"; true when the text is not empty.
    bool validate();
    // After a save of text(): it is the stored text now.
    void markSaved();

Q_SIGNALS:
    // The person changed the text.
    void edited();
    // The field lost the focus (or Enter was pressed) with a pending text.
    void commitRequested();

private:
    LimitedLineEdit* edit_ = nullptr;
    QLabel* error_ = nullptr;
    QString stored_;
};

} // namespace orbit
