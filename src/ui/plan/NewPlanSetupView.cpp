/*
 * Collects the title, type, template and start time of a new plan and creates it through the plan
 * model. The radio buttons and pickers write each choice into planType_, templateType_ and start_
 * as it is made, while the title is read from its field only on submit. submit() then picks the
 * matching model call and reports whether a plan came out of it, which decides whether the dialog
 * closes.
 */
#include "ui/plan/NewPlanSetupView.h"

#include "core/base/Clock.h"
#include "core/base/Utils.h"
#include "core/i18n/LocaleFormat.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ConfirmFooter.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/Prompts.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbit {

namespace {

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    Theme::setTextStyle(label, TextStyle::titleMedium);
    return label;
}

// A radio choice with its explanation below it, indented under the text.
QRadioButton* choice(const QString& text, const QString& subtitle, QVBoxLayout* layout, QWidget* parent) {
    auto* radio = new QRadioButton(text, parent);
    // As wide as its text, so a click beside it is not taken for a click on it.
    layout->addWidget(radio, 0, Qt::AlignLeft);
    if (!subtitle.isEmpty()) {
        auto* line = new QLabel(subtitle, parent);
        line->setWordWrap(true);
        line->setContentsMargins(28, 0, 0, 0);
        Theme::setTextStyle(line, TextStyle::bodySmall);
        Theme::setTone(line, Tone::secondary);
        layout->addWidget(line);
    }
    return radio;
}

} // namespace

// start_ gets its default from the current local time here, before the body runs, because
// showStart() reads it while the form is being built.
NewPlanSetupView::NewPlanSetupView(PlanModel::Handle model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), start_(Utils::atFuture(Clock::nowLocal())) {
    setObjectName(QStringLiteral("newPlanSetupView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, Theme::kSpace2, 0);
    layout->setSpacing(Theme::kSpace2);

    title_ = new TextField(tr("Plan Title"), tr("Enter a name for the new plan"), this);
    title_->setObjectName(QStringLiteral("newPlanTitle"));
    title_->setInputLimit(kTitleLimit);
    layout->addWidget(title_);
    layout->addSpacing(Theme::kSpace2);

    layout->addWidget(heading(tr("Plan type"), this));
    ebbinghaus_ =
        choice(tr("Ebbinghaus plan"), tr("Generating a planned task by Ebbinghaus memory curve"), layout, this);
    ebbinghaus_->setObjectName(QStringLiteral("ebbinghausPlan"));
    custom_ =
        choice(tr("Custom plan"),
               tr("One first task at the start time; add the further tasks yourself when you need them"), layout, this);
    custom_->setObjectName(QStringLiteral("customPlan"));
    // The ids 1 and 2 are the values that end up in planType_, so they must match the tests in the
    // toggle handler and in submit().
    auto* types = new QButtonGroup(this);
    types->addButton(ebbinghaus_, 1);
    types->addButton(custom_, 2);
    // Checked before the handler is connected, so the handler does not run for it. The initial 1
    // in planType_ has to agree with this choice, as templateType_ has to with the classic button.
    ebbinghaus_->setChecked(true);

    templateGroup_ = new QWidget(this);
    auto* templates = new QVBoxLayout(templateGroup_);
    templates->setContentsMargins(0, Theme::kSpace2, 0, 0);
    templates->setSpacing(Theme::kSpace2);
    templates->addWidget(heading(tr("Template type"), templateGroup_));
    classic_ = choice(tr("Classic period"), QString(), templates, templateGroup_);
    classic_->setObjectName(QStringLiteral("classicTemplate"));
    extended_ = choice(tr("Extended period"), QString(), templates, templateGroup_);
    extended_->setObjectName(QStringLiteral("extendedTemplate"));
    auto* templateButtons = new QButtonGroup(this);
    templateButtons->addButton(classic_, 1);
    templateButtons->addButton(extended_, 2);
    classic_->setChecked(true);
    layout->addWidget(templateGroup_);

    // Toggled, not clicked: the arrow keys move the choice too.
    connect(types, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving the choice emits the signal twice, once for the button switched off and once for
        // the one switched on; only the second counts.
        if (!checked)
            return;
        planType_ = id == 2 ? 2 : 1;
        // Hiding the group leaves templateType_ as it was, so going to a custom plan and back
        // keeps the template picked before.
        templateGroup_->setVisible(planType_ == 1);
    });
    connect(templateButtons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            templateType_ = id == 2 ? 2 : 1;
    });

    layout->addSpacing(Theme::kSpace2);
    layout->addWidget(heading(tr("Start time"), this));
    auto* when = new QHBoxLayout;
    date_ = new QPushButton(this);
    date_->setObjectName(QStringLiteral("startDateButton"));
    time_ = new QPushButton(this);
    time_->setObjectName(QStringLiteral("startTimeButton"));
    for (QPushButton* button : {date_, time_}) {
        Theme::setButtonStyle(button, ButtonStyle::text);
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in the
        // title field could then open a picker.
        button->setAutoDefault(false);
        when->addWidget(button);
    }
    when->addStretch(1);
    layout->addLayout(when);
    layout->addStretch(1);
    // Fills the captions of the two buttons, so it has to come after both are created.
    showStart();

    connect(date_, &QPushButton::clicked, this,
            [this] { ui::Prompts::pickDate(this, start_.date(), [this](QDate date) { setStartDate(date); }); });
    connect(time_, &QPushButton::clicked, this,
            [this] { ui::Prompts::pickTime(this, start_.time(), [this](QTime time) { setStartTime(time); }); });
}

// Replaces the date and keeps the time: 3 May 09:30 with 10 May picked becomes 10 May 09:30.
void NewPlanSetupView::setStartDate(const QDate& date) {
    start_ = QDateTime(date, start_.time());
    showStart();
}

void NewPlanSetupView::setStartTime(const QTime& time) {
    // The time is rebuilt from hour and minute, so seconds are dropped: 09:30:45 is kept as
    // 09:30:00.
    start_ = QDateTime(start_.date(), QTime(time.hour(), time.minute()));
    showStart();
}

// Both captions come from start_, so each setter calls this after changing it.
void NewPlanSetupView::showStart() {
    date_->setText(LocaleFormat::formatDate(start_, QString::fromLatin1(LocaleFormat::kYMMMMd)));
    time_->setText(LocaleFormat::formatDate(start_, QString::fromLatin1(LocaleFormat::kHm)));
}

// An empty title stops here before the model is called, marks the field and moves the focus to it.
bool NewPlanSetupView::submit() {
    const QString title = title_->text().trimmed();
    if (title.isEmpty()) {
        title_->setError(tr("Mandatory field"));
        title_->edit()->setFocus();
        return false;
    }
    title_->setError(QString());
    // Stays 0 unless a model call assigns it, and 0 counts as failure in the return below.
    qint64 row = 0;
    const bool ran = ActionGuard::run(this, tr("Failed to create the plan"), [&] {
        // The Ebbinghaus call takes the template as a flag, true for the classic one (type 1) and
        // false for the extended one (type 2). A custom plan ignores the template.
        row = planType_ == 2 ? model_->createCustomPlan(start_, title)
                             : model_->createEbbinghausPlan(templateType_ == 1, start_, title);
    });
    return ran && row > 0;
}

void NewPlanSetupView::openDialog(QWidget* context, PlanModel::Handle model) {
    auto* form = new NewPlanSetupView(std::move(model));
    auto* footer = new ConfirmFooter(tr("Confirm"), QStringLiteral("newPlanConfirm"));
    QPushButton* confirm = footer->button();
    auto* dialog = new TitledDialog(context, form, DialogSize::large, tr("New plan"), footer);
    dialog->setObjectName(QStringLiteral("newPlanDialog"));
    QPointer<TitledDialog> guard(dialog);
    const auto submit = [guard, form] {
        // The dialog is tested first, so the form is not touched once the dialog is gone. A failed
        // submit leaves the dialog open with the input as it was.
        if (guard && form->submit())
            guard->accept();
    };
    connect(confirm, &QPushButton::clicked, dialog, submit);
    dialog->present();
}

} // namespace orbit
