/*
 * Edits the title and head colour of a list, and builds the dialog around that form. Whether list_
 * holds a record decides everything that differs between a new list and an existing one: the
 * starting title, the preselected swatch and the call save() makes. showEditor() ties the confirm
 * button and the Return key to the same step, which closes the dialog only when save() returns
 * true.
 */
#include "ui/kanban/KbListEditorView.h"

#include "core/base/Palette.h"
#include "core/kanban/KanbanModel.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ConfirmFooter.h"
#include "ui/common/LabelTextFieldView.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/ColorSwatchRow.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr qint64 kLightBlue = 0xFF03A9F4;
constexpr int kTitleLimit = 128;
} // namespace

KbListEditorView::KbListEditorView(const KbKanban& kanban, std::optional<KbList> list, QWidget* parent)
    : QWidget(parent), kanban_(kanban), list_(std::move(list)) {
    setObjectName(QStringLiteral("kbListEditorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace3);
    title_ = new TextField(tr("Title"), QString(), this);
    title_->setObjectName(QStringLiteral("listTitleField"));
    title_->setInputLimit(kTitleLimit);
    title_->setText(list_ ? list_->name : QString());
    layout->addWidget(title_);
    layout->addWidget(new LabelTextFieldView(QStringLiteral("palette"), tr("Color"), this));
    colors_ = new ColorSwatchRow(std::vector<qint64>(Palette::colors22.begin(), Palette::colors22.end()), this);
    // With an existing list no swatch is chosen, so chosen() stays empty until the user picks one,
    // and save() passes that on as "no new colour".
    colors_->setChosen(list_ ? std::optional<qint64>() : std::optional<qint64>(kLightBlue));
    layout->addWidget(colors_);
    layout->addStretch(1);
    setFocusProxy(title_->edit());
}

bool KbListEditorView::save() {
    const QString name = title_->text().trimmed();
    if (name.isEmpty()) {
        title_->setError(tr("MoveandatoryField"));
        return false;
    }
    // Clears the message an earlier refused attempt may have left.
    title_->setError(QString());
    return ActionGuard::run(this, tr("Failed to save the list"), [&] {
        // The trimmed name is stored: "  Work " becomes "Work". Only a new list needs the light
        // blue fallback, as it has no earlier colour to keep.
        if (list_)
            KanbanModel::updateList(list_->id, name, colors_->chosen());
        else
            KanbanModel::createList(kanban_.id, name, colors_->chosen().value_or(kLightBlue));
    });
}

TitledDialog* KbListEditorView::showEditor(QWidget* context, const KbKanban& kanban, std::optional<KbList> list) {
    auto* editor = new KbListEditorView(kanban, std::move(list));
    auto* footer = new ConfirmFooter(tr("Confirm"), QStringLiteral("listEditorConfirm"));
    QPushButton* confirm = footer->button();
    auto* dialog = new TitledDialog(context, editor, DialogSize::medium, tr("Kanban list"), footer);
    dialog->setObjectName(QStringLiteral("listEditorDialog"));
    // The dialog deletes itself once closed, so a caller must not keep the returned pointer beyond
    // that without a guard.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TitledDialog> guard(dialog);
    // The guard is tested first because editor is a plain pointer, used only while the dialog
    // still exists.
    auto confirmAction = [guard, editor] {
        if (guard && editor->save())
            guard->close();
    };
    connect(confirm, &QPushButton::clicked, dialog, confirmAction);
    connect(editor->titleField()->edit(), &QLineEdit::returnPressed, dialog, confirmAction);
    dialog->present();
    editor->titleField()->edit()->setFocus();
    return dialog;
}

} // namespace orbit
