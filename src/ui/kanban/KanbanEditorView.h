#pragma once

#include "core/db/records/KbKanban.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace orbit {

class ColorSwatchRow;
class TextField;
class TitledDialog;

// The body of the kanban dialog: title, description, colour, the template to start from (when creating)
// and the duration. Nothing is stored before "Confirm".
class KanbanEditorView : public QWidget {
    Q_OBJECT
public:
    KanbanEditorView(std::optional<KbKanban> kanban, QWidget* parent = nullptr);

    // Opens the dialog ("Kanban") over `context`; no kanban means a new one.
    static TitledDialog* showEditor(QWidget* context, std::optional<KbKanban> kanban);

    // Validates (a title that is blank once trimmed is refused) and stores; false keeps the dialog open.
    bool save();

    // Applies a picked day: a start date becomes that day's midnight, an end date its last millisecond.
    // A start after the end (or an end before the start) is refused; returns whether it was taken.
    bool pickStart(const QDate& date);
    bool pickEnd(const QDate& date);
    qint64 startDateMs() const { return startDateMs_; }
    qint64 endDateMs() const { return endDateMs_; }

    TextField* titleField() const { return title_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    ColorSwatchRow* colorRow() const { return colors_; }
    QComboBox* templateBox() const { return templates_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* endButton() const { return end_; }
    // The templates offered, in the drop-down's order.
    const std::vector<KbKanban>& templateChoices() const { return templateChoices_; }

    static constexpr int kTitleLimit = 128;
    static constexpr int kDescriptionLimit = 256;

private:
    void updateDateButtons();
    void limitDescription();

    std::optional<KbKanban> kanban_;
    TextField* title_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QString acceptedDescription_;
    ColorSwatchRow* colors_ = nullptr;
    QComboBox* templates_ = nullptr;
    std::vector<KbKanban> templateChoices_;
    QPushButton* start_ = nullptr;
    QPushButton* end_ = nullptr;
    qint64 startDateMs_ = 0;
    qint64 endDateMs_ = 0;
};

} // namespace orbit
