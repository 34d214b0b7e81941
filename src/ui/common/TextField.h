#pragma once

#include "ui/common/LimitedLineEdit.h"

#include <QWidget>

class QLabel;

namespace orbit {

// A labelled text field with its validation message below: the label above the outlined field, the hint
// as placeholder, and in the error state an error-coloured border and the message.
class TextField : public QWidget {
    Q_OBJECT
public:
    TextField(const QString& label, const QString& hint, QWidget* parent = nullptr);

    LimitedLineEdit* edit() const { return edit_; }
    QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label);
    QString label() const;
    // An empty message clears the error state.
    void setError(const QString& message);
    QString error() const;
    // At most `limit` characters may be typed or pasted; a longer text the program sets stays whole.
    void setInputLimit(int limit);
    // Accepts digits only, at most `maximum` of them typed; anything else is dropped as typed.
    void setDigitsOnly(int maximum);
    void setReadOnlyField(bool readOnly);

private:
    void updateFieldStyle();

    QLabel* label_ = nullptr;
    LimitedLineEdit* edit_ = nullptr;
    QLabel* error_ = nullptr;
};

} // namespace orbit
