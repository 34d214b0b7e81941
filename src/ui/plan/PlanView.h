#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanTask.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace orbit {

class PlanTextEdit;
class ProgressRing;
class TaskListItemView;

// The detail of one plan, by id: title and description, "Add" for a new task, and one row per task,
// all following the database live. Editable in the plan tab; read-only (title and description only) in
// the plan editor sheet. A title, description or comment typed and not yet stored is stored when focus
// leaves it, when another plan is shown and when the view goes away; an unchanged field stores nothing.
class PlanView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleLimit = 256;
    static constexpr int kDescriptionLimit = 2048;

    explicit PlanView(bool readOnly, QWidget* parent = nullptr);
    ~PlanView() override;

    // Shows the plan with this id (0: the empty state), after storing what was typed for the one before.
    void showPlan(qint64 planId);
    qint64 planId() const { return planId_; }
    // Marks a task's row and scrolls to it (the editor opened for a task).
    void highlightTask(qint64 taskId);
    // Whether the plan shown exists (false while loading, for no plan, and once it is deleted).
    bool hasPlan() const;
    // Stores a pending title, description or comment.
    void savePending();

    PlanTextEdit* titleEdit() const { return title_; }
    PlanTextEdit* descriptionEdit() const { return description_; }
    QPushButton* addButton() const { return add_; }
    QWidget* emptyView() const { return empty_; }
    std::vector<TaskListItemView*> rows() const { return rows_; }
    LiveListModel<PlanTask>* tasks() const { return tasks_; }

Q_SIGNALS:
    // Each time the plan's record arrived or left: hasPlan() tells which.
    void planStateChanged();

private:
    void showRecord();
    void saveTitle();
    void saveDescription();
    void addTask();
    void insertRows(int first, int last);
    void removeRows(int first, int last);
    void moveRow(int from, int to);
    void refreshRows(int first, int last);
    void renumber();
    void showState();

    bool readOnly_;
    qint64 planId_ = 0;
    qint64 highlightedTask_ = 0;
    LiveListModel<Plan>* plan_ = nullptr;
    LiveListModel<PlanTask>* tasks_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    QScrollArea* page_ = nullptr;
    PlanTextEdit* title_ = nullptr;
    PlanTextEdit* description_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    QPushButton* add_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    ProgressRing* loading_ = nullptr;
    std::vector<TaskListItemView*> rows_;
};

} // namespace orbit
