#pragma once

#include <QWidget>

class QStackedLayout;

namespace orbit {

class IconButton;
class PlanView;

// One plan in the sheet the calendar and reminders open: a bar with "Plan" and a close button over the
// plan's detail (title and description read-only, tasks usable), or "Software error" when the plan does
// not exist.
class PlanEditorView : public QWidget {
    Q_OBJECT
public:
    explicit PlanEditorView(qint64 planId, qint64 taskId = 0, QWidget* parent = nullptr);

    PlanView* planView() const { return plan_; }
    QWidget* missingView() const { return missing_; }
    IconButton* closeButton() const { return close_; }

    // Opens the sheet (90 % of the window's width, 95 % of its height) over `context`'s window.
    static void showPlanEditor(QWidget* context, qint64 planId, qint64 taskId = 0);

Q_SIGNALS:
    void closeRequested();

private:
    void showState();

    PlanView* plan_ = nullptr;
    QWidget* missing_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    IconButton* close_ = nullptr;
};

} // namespace orbit
