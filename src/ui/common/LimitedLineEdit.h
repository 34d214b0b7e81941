#pragma once

#include <QLineEdit>

#include <functional>

namespace orbit {

// A line edit whose length limit binds what the person types or pastes, never what the program sets.
// QLineEdit::setMaxLength cuts any text to the limit, so a longer title synced from another device would
// be shortened on display and then saved as a change nobody made. Here setText() keeps every character;
// typing cannot grow the text beyond the limit (or beyond its current length, when it is already longer),
// deleting always works, and a paste is cut to what still fits.
class LimitedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LimitedLineEdit(QWidget* parent = nullptr);

    // 0 lifts the limit.
    void setInputLimit(int limit);
    int inputLimit() const { return limit_; }
    // Only characters `accepts` agrees to may be typed or pasted; an empty function accepts all.
    void setCharacterFilter(std::function<bool(QChar)> accepts);

private:
    class Validator;
    int limit_ = 0;
    QString accepted_;
    std::function<bool(QChar)> accepts_;
};

} // namespace orbit
