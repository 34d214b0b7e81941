#include "ui/common/LimitedLineEdit.h"

#include <QValidator>

namespace orbit {

// QLineEdit asks the validator about every change, setText() included, and applies what it trims even
// then. A text the program sets starts a fresh undo history, which tells it apart from an edit. While the
// validator is asked, text() already returns the proposed text, so the one before is kept from
// textChanged.
class LimitedLineEdit::Validator : public QValidator {
public:
    explicit Validator(LimitedLineEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& pos) const override {
        if (edit_->accepts_) {
            for (const QChar c : input) {
                if (!edit_->accepts_(c))
                    return Invalid;
            }
        }
        if (edit_->limit_ <= 0 || !edit_->isUndoAvailable())
            return Acceptable;
        const qsizetype allowed = qMax<qsizetype>(edit_->limit_, edit_->accepted_.size());
        const qsizetype excess = input.size() - allowed;
        if (excess <= 0)
            return Acceptable;
        // The inserted characters end at the cursor; drop the ones that do not fit, never half a pair.
        qsizetype cut = pos - excess;
        if (cut < 0)
            return Invalid;
        if (cut > 0 && input.at(cut - 1).isHighSurrogate())
            --cut;
        input.remove(cut, pos - cut);
        pos = int(cut);
        return Acceptable;
    }

private:
    LimitedLineEdit* edit_;
};

LimitedLineEdit::LimitedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new Validator(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

void LimitedLineEdit::setInputLimit(int limit) {
    limit_ = qMax(0, limit);
}

void LimitedLineEdit::setCharacterFilter(std::function<bool(QChar)> accepts) {
    accepts_ = std::move(accepts);
}

} // namespace orbit
