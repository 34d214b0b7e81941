#pragma once

#include "core/plan/PlanModel.h"

#include <QDateTime>
#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

namespace orbit {

class TextField;

// The form of the "New plan" dialog: title, plan type (spaced review or custom), the template of a
// spaced-review plan, and the date and time of the first task.
class NewPlanSetupView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleLimit = 128;

    explicit NewPlanSetupView(PlanModel::Handle model, QWidget* parent = nullptr);

    // Validates (a title of spaces is refused) and creates the plan; true only once it exists.
    bool submit();

    QDateTime startTime() const { return start_; }
    void setStartDate(const QDate& date);
    void setStartTime(const QTime& time);
    int planType() const { return planType_; }
    int templateType() const { return templateType_; }

    TextField* titleField() const { return title_; }
    QRadioButton* ebbinghausButton() const { return ebbinghaus_; }
    QRadioButton* customButton() const { return custom_; }
    QRadioButton* classicButton() const { return classic_; }
    QRadioButton* extendedButton() const { return extended_; }
    QWidget* templateGroup() const { return templateGroup_; }
    QPushButton* dateButton() const { return date_; }
    QPushButton* timeButton() const { return time_; }

    // The dialog around the form; Confirm (or Enter) submits it and closes it once the plan exists.
    static void openDialog(QWidget* context, PlanModel::Handle model);

private:
    void showStart();

    PlanModel::Handle model_;
    QDateTime start_;
    int planType_ = 1;
    int templateType_ = 1;
    TextField* title_ = nullptr;
    QRadioButton* ebbinghaus_ = nullptr;
    QRadioButton* custom_ = nullptr;
    QRadioButton* classic_ = nullptr;
    QRadioButton* extended_ = nullptr;
    QWidget* templateGroup_ = nullptr;
    QPushButton* date_ = nullptr;
    QPushButton* time_ = nullptr;
};

} // namespace orbit
