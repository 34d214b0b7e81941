/*
 * Builds the form for creating or editing a kanban, keeps its input within limits and hands a
 * draft to KanbanModel on confirm. Whether kanban_ holds a record decides the mode: only a new
 * kanban gets the template box, and save() takes a different path for each. The dates live in
 * startDateMs_ and endDateMs_, where 0 means unset; the buttons only display them, so each change
 * is followed by updateDateButtons(). showEditor() wraps the form in a dialog that closes once
 * save() returns true.
 */
#include "ui/kanban/KanbanEditorView.h"

#include "core/base/Palette.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/i18n/LocaleFormat.h"
#include "core/kanban/KanbanModel.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ConfirmFooter.h"
#include "ui/common/PlainText.h"
#include "ui/common/Prompts.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/ColorSwatchRow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace orbit {

namespace {

// The top byte is the opacity: 0x73 is 115, and 115 / 255 is about 0.45.
constexpr qint64 kBlackAt45 = 0x73000000;

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    Theme::setTextStyle(label, TextStyle::titleMedium);
    return label;
}

} // namespace

KanbanEditorView::KanbanEditorView(std::optional<KbKanban> kanban, QWidget* parent)
    : QWidget(parent), kanban_(std::move(kanban)) {
    setObjectName(QStringLiteral("kanbanEditorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace3);

    title_ = new TextField(tr("Title"), QString(), this);
    title_->setObjectName(QStringLiteral("kanbanTitleField"));
    title_->setInputLimit(kTitleLimit);
    title_->setText(kanban_ ? kanban_->name : QString());
    layout->addWidget(title_);

    layout->addWidget(caption(tr("Description"), this));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("kanbanDescriptionField"));
    description_->setTabChangesFocus(true);
    description_->setPlainText(kanban_ ? kanban_->description : QString());
    const int lineHeight = description_->fontMetrics().lineSpacing();
    description_->setMinimumHeight(2 * lineHeight + 12);
    description_->setMaximumHeight(8 * lineHeight + 12);
    // This must be set before the signal is connected: limitDescription measures each change
    // against it and falls back to it, so it has to start as the stored text.
    acceptedDescription_ = description_->toPlainText();
    connect(description_, &QPlainTextEdit::textChanged, this, &KanbanEditorView::limitDescription);
    layout->addWidget(description_);

    layout->addWidget(caption(tr("Color"), this));
    colors_ = new ColorSwatchRow(std::vector<qint64>(Palette::colors15.begin(), Palette::colors15.end()), this);
    // When editing, no circle is checked at first, so the draft's frameColor stays empty unless
    // the user clicks one. A new kanban starts with a colour already chosen.
    colors_->setChosen(kanban_ ? std::optional<qint64>() : std::optional<qint64>(kBlackAt45));
    layout->addWidget(colors_);

    if (!kanban_) {
        layout->addWidget(caption(tr("Template"), this));
        templates_ = new QComboBox(this);
        templates_->setObjectName(QStringLiteral("templateBox"));
        templateChoices_.push_back(KanbanModel::blankTemplate());
        try {
            for (const KbKanban& stored : AppDatabase::instance().kbKanbanDao().getAllTemplates()) {
                // The blank template heads the list; a stored copy of it is not offered twice.
                if (stored.id != KanbanModel::blankTemplate().id)
                    templateChoices_.push_back(stored);
            }
        } catch (const std::exception&) {
            // Without the stored templates the blank one is still a valid start.
        }
        // The items follow the order of templateChoices_, because save() uses the box's index to
        // look up the template there. Sorting or filtering only one of the two would pick the
        // wrong template.
        for (const KbKanban& choice : templateChoices_)
            templates_->addItem(choice.name);
        layout->addWidget(templates_);
    }

    layout->addWidget(caption(tr("Duration"), this));
    auto* dates = new QHBoxLayout;
    dates->setSpacing(Theme::kSpace2);
    start_ = new QPushButton(this);
    start_->setObjectName(QStringLiteral("startDateButton"));
    end_ = new QPushButton(this);
    end_->setObjectName(QStringLiteral("endDateButton"));
    for (QPushButton* button : {start_, end_})
        Theme::setButtonStyle(button, ButtonStyle::outlined);
    dates->addWidget(start_);
    dates->addWidget(new QLabel(tr("To"), this));
    dates->addWidget(end_);
    dates->addStretch(1);
    layout->addLayout(dates);
    layout->addStretch(1);
    startDateMs_ = kanban_ ? kanban_->startDate : 0;
    endDateMs_ = kanban_ ? kanban_->endDate : 0;
    connect(start_, &QPushButton::clicked, this, [this] {
        const QDate initial = startDateMs_ ? QDateTime::fromMSecsSinceEpoch(startDateMs_).date() : QDate::currentDate();
        ui::Prompts::pickDate(this, initial, [this](QDate date) { pickStart(date); });
    });
    connect(end_, &QPushButton::clicked, this, [this] {
        // The end button is enabled only while a start date is set, so `shown` is not 0 here: the
        // picker opens at the end date, or at the start date when there is no end yet.
        const qint64 shown = endDateMs_ ? endDateMs_ : startDateMs_;
        ui::Prompts::pickDate(this, QDateTime::fromMSecsSinceEpoch(shown).date(),
                              [this](QDate date) { pickEnd(date); });
    });
    updateDateButtons();
    setFocusProxy(title_->edit());
}

// Undoes a change that makes the text too long, so an oversized paste is dropped whole and not cut
// to fit. The bound is the larger of 256 and the last accepted length: a stored text of 300
// characters may be edited up to 300, and once shortened to 280 it can't grow past 280 again.
void KanbanEditorView::limitDescription() {
    const QString text = description_->toPlainText();
    // Typing stops at the limit; a longer stored description (from another device) stays whole.
    if (text.size() > std::max<qsizetype>(kDescriptionLimit, acceptedDescription_.size())) {
        // setPlainText emits textChanged, which would call this slot again from within itself.
        const QSignalBlocker blocker(description_);
        const int cursor = description_->textCursor().position();
        description_->setPlainText(acceptedDescription_);
        QTextCursor restored = description_->textCursor();
        // setPlainText puts the cursor back at the start, so its position is restored, cut to the
        // shorter text: after a 257th character typed at the end, 257 becomes 256.
        restored.setPosition(std::min<int>(cursor, int(acceptedDescription_.size())));
        description_->setTextCursor(restored);
        return;
    }
    acceptedDescription_ = text;
}

bool KanbanEditorView::pickStart(const QDate& date) {
    const qint64 ms = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
    // An end date of 0 is unset and sets no bound. A start on the end's own day passes, since
    // midnight comes before that day's last millisecond.
    if (endDateMs_ != 0 && ms > endDateMs_)
        return false;
    startDateMs_ = ms;
    updateDateButtons();
    return true;
}

bool KanbanEditorView::pickEnd(const QDate& date) {
    // An end needs a start to be compared with, so without one it is refused, just as the button
    // for it is disabled.
    if (startDateMs_ == 0)
        return false;
    const qint64 ms = QDateTime(date, QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
    if (ms < startDateMs_)
        return false;
    endDateMs_ = ms;
    updateDateButtons();
    return true;
}

void KanbanEditorView::updateDateButtons() {
    const QString format = QLatin1String(LocaleFormat::kYMMMd);
    start_->setText(startDateMs_ ? LocaleFormat::formatDate(startDateMs_, format) : tr("Start date"));
    end_->setText(endDateMs_ ? LocaleFormat::formatDate(endDateMs_, format) : tr("End date"));
    // Picking a start date is what unlocks the end button, so the dates are filled in that order.
    end_->setEnabled(startDateMs_ != 0);
}

bool KanbanEditorView::save() {
    const QString name = title_->text().trimmed();
    if (name.isEmpty()) {
        title_->setError(tr("MoveandatoryField"));
        return false;
    }
    title_->setError(QString());
    KanbanDraft draft{.name = name,
                      .description = description_->toPlainText().trimmed(),
                      .frameColor = colors_->chosen(),
                      .startDate = startDateMs_,
                      .endDate = endDateMs_};
    // An edit returns the guard's result, so a failed update keeps the dialog open with the input
    // intact, unlike the creation below.
    if (kanban_) {
        const qint64 kanbanId = kanban_->id;
        return ActionGuard::run(this, tr("Failed to save the kanban"),
                                [&] { KanbanModel::updateKanban(kanbanId, draft); });
    }
    // A combo box without a selection reports -1, which becomes 0, the blank template. templates_
    // exists here because the constructor makes it whenever there is no kanban, and the other case
    // has returned above.
    const int choice = std::max(0, templates_->currentIndex());
    const qint64 templateId = templateChoices_[std::size_t(choice)].id;
    // A failed copy is reported and the dialog closes all the same: what was typed cannot make it work.
    ActionGuard::run(this, tr("Failed to create a kanban from a template"),
                     [&] { KanbanModel::createKanbanFromTemplate(templateId, draft); });
    return true;
}

TitledDialog* KanbanEditorView::showEditor(QWidget* context, std::optional<KbKanban> kanban) {
    auto* editor = new KanbanEditorView(std::move(kanban));
    auto* footer = new ConfirmFooter(tr("Confirm"), QStringLiteral("kanbanEditorConfirm"));
    QPushButton* confirm = footer->button();
    auto* dialog = new TitledDialog(context, editor, DialogSize::medium, tr("Kanban"), footer);
    dialog->setObjectName(QStringLiteral("kanbanEditorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on close, so the handler holds it weakly and checks it both before
    // touching the editor and again after save(), before closing it.
    QPointer<TitledDialog> guard(dialog);
    auto confirmAction = [guard, editor] {
        if (guard && editor->save() && guard)
            guard->close();
    };
    connect(confirm, &QPushButton::clicked, dialog, confirmAction);
    // Return in the title field confirms like the button. In the description it starts a new line,
    // so it isn't connected there.
    connect(editor->titleField()->edit(), &QLineEdit::returnPressed, dialog, confirmAction);
    dialog->present();
    editor->titleField()->edit()->setFocus();
    return dialog;
}

} // namespace orbit
