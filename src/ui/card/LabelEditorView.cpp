/*
 * Edits a label's title and colour, either as a bare form or inside a dialog. The form keeps the
 * chosen colour in color_ and marks the matching dot, while the title stays in its field until
 * save reads it. In the dialog, the button and the Return key run one submit step: validate
 * through save, store through LabelService, then close only if storing succeeded.
 */
#include "ui/card/LabelEditorView.h"

#include "core/base/Palette.h"
#include "core/kanban/LabelService.h"
#include "ui/card/ColorDot.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ConfirmFooter.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kTitleLimit = 64;
constexpr int kColumns = 6;
} // namespace

LabelEditorView::LabelEditorView(const std::optional<KbLabel>& label, QWidget* parent)
    : QWidget(parent), color_(label ? label->color : LabelService::kDefaultColor) {
    setObjectName(QStringLiteral("labelEditorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace3);
    title_ = new TextField(tr("Title"), QString(), this);
    title_->setObjectName(QStringLiteral("labelTitleField"));
    title_->setInputLimit(kTitleLimit);
    if (label)
        title_->setText(label->name);
    layout->addWidget(title_);
    auto* grid = new QGridLayout;
    grid->setSpacing(Theme::kSpace1);
    int index = 0;
    for (const qint64 argb : Palette::colors15) {
        auto* dot = new ColorDot(argb, 28, tr("Label color %1").arg(index + 1), this);
        dot->setObjectName(QStringLiteral("labelColorDot"));
        // Dots fill the grid row by row: index 7 lands in row 1, column 1.
        grid->addWidget(dot, index / kColumns, index % kColumns);
        connect(dot, &QAbstractButton::clicked, this, [this, argb] { setColor(argb); });
        ++index;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    // Must come after the loop, because setColor finds the dots among this widget's children.
    setColor(color_);
    setFocusProxy(title_);
}

// A colour that matches no dot leaves all of them unselected but is still kept in color_, so
// saving without picking another returns it unchanged.
void LabelEditorView::setColor(qint64 argb) {
    color_ = argb;
    for (ColorDot* dot : findChildren<ColorDot*>())
        dot->setSelected(dot->argb() == argb);
}

std::optional<std::pair<qint64, QString>> LabelEditorView::save() {
    const QString name = title_->text().trimmed();
    // The check follows trimming, so a title of spaces alone counts as empty.
    if (name.isEmpty()) {
        title_->setError(tr("Required"));
        return std::nullopt;
    }
    // Removes the message a previous failed attempt left on the field.
    title_->setError(QString());
    return std::make_pair(color_, name);
}

void LabelEditorView::showDialog(QWidget* context, qint64 ownerId, const std::optional<KbLabel>& label) {
    auto* footer = new ConfirmFooter(tr("Confirm"), QStringLiteral("confirmButton"));
    QPushButton* confirm = footer->button();
    auto* editor = new LabelEditorView(label);
    auto* dialog = new TitledDialog(context, editor, DialogSize::small, tr("Edit label"), footer, {}, false);
    dialog->setObjectName(QStringLiteral("labelEditorDialog"));
    // The label is captured by value because submit runs after showDialog has returned. The
    // QPointer turns null once the dialog is destroyed, and submit then does nothing.
    const auto submit = [dialog = QPointer<TitledDialog>(dialog), editor, ownerId, label] {
        if (!dialog)
            return;
        const std::optional<std::pair<qint64, QString>> result = editor->save();
        if (!result)
            return;
        const qint64 color = result->first;
        const QString name = result->second;
        const bool stored = ActionGuard::run(editor, tr("Failed to save the label"), [&] {
            if (label)
                LabelService::editLabel(label->id, name, color);
            else
                LabelService::addLabel(ownerId, name, color);
        });
        // When storing fails the dialog stays open, with the typed title and colour still there
        // for another try.
        if (stored)
            dialog->accept();
    };
    QObject::connect(confirm, &QPushButton::clicked, dialog, submit);
    QObject::connect(editor->titleField()->edit(), &QLineEdit::returnPressed, dialog, submit);
    dialog->present();
    editor->titleField()->setFocus();
}

} // namespace orbit
