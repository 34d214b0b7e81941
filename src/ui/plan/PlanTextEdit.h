#pragma once

#include <QPlainTextEdit>

namespace orbit {

// A multi-line plain-text field that grows with its text between a least and a most number of lines.
// Its length limit binds typing and pasting only (as LimitedLineEdit does for one line): a longer text
// set by the program, synced from another device, stays whole. It tells when the person changed the text
// and when focus leaves, so the screen can store an edit exactly once.
class PlanTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    PlanTextEdit(int minLines, int maxLines, int inputLimit, QWidget* parent = nullptr);

    // Sets the text without counting as an edit.
    void setStoredText(const QString& text);
    // Whether the person changed the text since the last setStoredText() or markSaved().
    bool isEdited() const { return edited_; }
    void markSaved() { edited_ = false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void edited();
    void focusLeft();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onContentsChanged();
    void fitHeight();
    int heightFor(int lines) const;

    int minLines_;
    int maxLines_;
    int limit_;
    QString accepted_;
    bool settingText_ = false;
    bool edited_ = false;
};

} // namespace orbit
