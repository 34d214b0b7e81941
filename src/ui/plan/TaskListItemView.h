#pragma once

#include "core/db/records/PlanTask.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace orbit {

class PlanTextEdit;

// One task of the plan detail: its number, date and time buttons, weekday and done box on the first
// line, the comment, then the rate and the time used. Every change goes through PlanTaskService with the
// task's id; the row only shows the record the live task list hands it. Delete (menu or key) is offered
// while the plan has more than one task.
class TaskListItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCommentLimit = 1024;

    TaskListItemView(const PlanTask& task, std::function<bool()> deletable, QWidget* parent = nullptr);
    ~TaskListItemView() override;

    void setTask(const PlanTask& task);
    const PlanTask& task() const { return task_; }
    void setNumber(int index);
    void setHighlighted(bool highlighted);
    // Stores a comment the person changed and has not stored yet.
    void saveComment();
    void deleteTask();

    QLabel* numberLabel() const { return number_; }
    QPushButton* dateButton() const { return date_; }
    QPushButton* timeButton() const { return time_; }
    QLabel* weekdayLabel() const { return weekday_; }
    QCheckBox* doneBox() const { return done_; }
    PlanTextEdit* commentEdit() const { return comment_; }
    QPushButton* rateButton() const { return rate_; }
    QPushButton* timeUsedButton() const { return timeUsed_; }

    void openRateMenu();
    void openTimeCostDialog();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pickDateTime();
    void pickTime();
    void reschedule(const QDateTime& time);

    PlanTask task_;
    std::function<bool()> deletable_;
    bool highlighted_ = false;
    QLabel* number_ = nullptr;
    QPushButton* date_ = nullptr;
    QPushButton* time_ = nullptr;
    QLabel* weekday_ = nullptr;
    QCheckBox* done_ = nullptr;
    PlanTextEdit* comment_ = nullptr;
    QPushButton* rate_ = nullptr;
    QPushButton* timeUsed_ = nullptr;
};

} // namespace orbit
