/*
 * Lets the user name a category and pick its colour, then writes both through the plan model. The
 * form itself never touches the model: save() only checks the input and returns the values, and
 * the dialog's submit handler stores them. The chosen colour lives in color_, and the checked
 * state of the swatches is derived from it by selectColor.
 */
#include "ui/plan/CategoryEditorView.h"

#include "core/base/Palette.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ConfirmFooter.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/plan/CategoryPill.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orbit {

namespace {

// One colour of the grid: a filled circle, on a grey disc while it is the current colour.
class Swatch : public QToolButton {
public:
    // The button is checkable but belongs to no exclusive group; selectColor keeps at most one
    // colour marked.
    Swatch(qint64 argb, QWidget* parent) : QToolButton(parent), argb_(argb) {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The sizes nest: the 44 pixel button leaves a 40 pixel area for the grey disc and the
        // focus ring, and the colour circle inside it is 24 pixels wide.
        const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (isChecked()) {
            QColor grey(Qt::gray);
            grey.setAlphaF(0.3f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(grey);
            painter.drawEllipse(area);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(CategoryPill::colorOf(argb_));
        painter.drawEllipse(area.adjusted(8, 8, -8, -8));
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Theme::current().color(ColorRole::primary), 2));
            painter.drawEllipse(area);
        }
    }

private:
    qint64 argb_;
};

// The index counts from 0 but the spoken name from 1, so index 0 reads "Colour 1".
QString colorName(int index) {
    return CategoryEditorView::tr("Colour %1").arg(index + 1);
}

} // namespace

CategoryEditorView::CategoryEditorView(const std::optional<PlanCategory>& category, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("categoryEditorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace4);
    name_ = new TextField(tr("Title"), QString(), this);
    name_->setObjectName(QStringLiteral("categoryNameField"));
    name_->setInputLimit(kNameLimit);
    if (category)
        name_->setText(category->name);
    layout->addWidget(name_);

    auto* grid = new QGridLayout;
    grid->setSpacing(Theme::kSpace1);
    int index = 0;
    // Swatches are added in palette order, which selectColor relies on. With six columns, index 14
    // lands in row 2, column 2, both counted from 0.
    for (qint64 argb : Palette::colors15) {
        auto* swatch = new Swatch(argb, this);
        swatch->setObjectName(QStringLiteral("swatch%1").arg(index));
        swatch->setAccessibleName(colorName(index));
        connect(swatch, &QToolButton::clicked, this, [this, argb] { selectColor(argb); });
        grid->addWidget(swatch, index / kColumns, index % kColumns, Qt::AlignCenter);
        swatches_.push_back(swatch);
        ++index;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    // This runs last because it marks the swatches created above. A new category starts with the
    // first palette colour.
    selectColor(category ? category->iconTint : Palette::colors15.front());
}

// A click on the swatch already checked first unchecks it, as Qt toggles a checkable button; this
// pass checks it again. A colour outside the palette marks no swatch but is still kept in color_,
// so an existing category saved without a new pick keeps its colour.
void CategoryEditorView::selectColor(qint64 argb) {
    color_ = argb;
    for (std::size_t i = 0; i < swatches_.size(); ++i)
        swatches_[i]->setChecked(Palette::colors15[i] == argb);
}

// The name is trimmed before the test, so one made of spaces counts as empty. A successful call
// clears the error left by an earlier one.
std::optional<std::pair<qint64, QString>> CategoryEditorView::save() {
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        name_->setError(tr("Mandatory field"));
        return std::nullopt;
    }
    name_->setError(QString());
    return std::make_pair(color_, name);
}

void CategoryEditorView::openDialog(QWidget* context, PlanModel::Handle model,
                                    const std::optional<PlanCategory>& category) {
    auto* editor = new CategoryEditorView(category);
    auto* footer = new ConfirmFooter(tr("Confirm"), QStringLiteral("categoryConfirm"));
    QPushButton* confirm = footer->button();
    auto* dialog = new TitledDialog(context, editor, DialogSize::small, tr("Edit category"), footer);
    dialog->setObjectName(QStringLiteral("categoryEditorDialog"));
    // The dialog is destroyed when it closes, so the submit handler reaches it through a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TitledDialog> guard(dialog);
    // Only the id is kept from the category passed in; its absence is what later selects adding
    // over editing.
    const std::optional<qint64> id = category ? std::optional<qint64>(category->id) : std::nullopt;
    const auto submit = [guard, editor, model, id] {
        if (!guard)
            return;
        const auto saved = editor->save();
        if (!saved)
            return;
        bool stored = false;
        const bool ran = ActionGuard::run(guard, tr("Failed to save the category"), [&] {
            stored = id ? model->editCategory(*id, saved->first, saved->second)
                        : model->addCategory(saved->first, saved->second);
        });
        // There are two ways to fail: the guarded action did not complete, or the model returned
        // false. Either one leaves the dialog open with the input intact.
        if (ran && stored)
            guard->accept();
    };
    connect(confirm, &QPushButton::clicked, dialog, submit);
    dialog->present();
}

} // namespace orbit
