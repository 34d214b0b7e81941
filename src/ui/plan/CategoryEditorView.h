#pragma once

#include "core/db/records/PlanCategory.h"
#include "core/plan/PlanModel.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QToolButton;

namespace orbit {

class TextField;

// The form that names a plan category and picks its colour from the 15 swatches, six to a row, the
// current one on a grey disc. Opened in the "Edit category" dialog for a new category or an existing one.
class CategoryEditorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameLimit = 64;
    static constexpr int kColumns = 6;

    explicit CategoryEditorView(const std::optional<PlanCategory>& category, QWidget* parent = nullptr);

    // The colour and the trimmed name; none (and the field shows why) when the name is empty.
    std::optional<std::pair<qint64, QString>> save();
    qint64 currentColor() const { return color_; }
    TextField* nameField() const { return name_; }
    const std::vector<QToolButton*>& swatches() const { return swatches_; }

    // The dialog around the form: "Confirm" stores the category through the model (a new one, or a fresh
    // copy of the stored one) and closes; a refused name or a failed write keeps it open.
    static void openDialog(QWidget* context, PlanModel::Handle model, const std::optional<PlanCategory>& category);

private:
    void selectColor(qint64 argb);

    TextField* name_ = nullptr;
    qint64 color_ = 0;
    std::vector<QToolButton*> swatches_;
};

} // namespace orbit
