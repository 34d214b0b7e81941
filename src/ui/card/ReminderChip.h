#pragma once

#include <QWidget>

class QPushButton;

namespace orbit {

class IconButton;

// The reminder control of a card or a checklist item. With a pending reminder: a chip with an alarm icon
// and the local date and time, which picks a new time, and a small close icon that removes it. Without:
// "Set reminder" (for a card, red while a reminder is required) or an alarm icon (for an item).
class ReminderChip : public QWidget {
    Q_OBJECT
public:
    enum class Kind { card, item };
    explicit ReminderChip(Kind kind, QWidget* parent = nullptr);
    // 0: no pending reminder.
    void setReminder(qint64 remindTimeMs, bool required = false);
    QPushButton* timeButton() const { return time_; }
    QPushButton* setButton() const { return set_; }
    IconButton* setIconButton() const { return setIcon_; }
    IconButton* clearButton() const { return clear_; }
    bool isRequired() const { return required_; }
    static QString timeText(qint64 ms);

Q_SIGNALS:
    void pickRequested();
    void clearRequested();

private:
    Kind kind_;
    QPushButton* time_ = nullptr;
    IconButton* clear_ = nullptr;
    QPushButton* set_ = nullptr;
    IconButton* setIcon_ = nullptr;
    bool required_ = false;
};

} // namespace orbit
