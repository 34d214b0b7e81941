#pragma once

#include "core/db/records/KbKanban.h"
#include "core/db/records/KbList.h"

#include <QWidget>

#include <optional>

namespace orbit {

class ColorSwatchRow;
class TextField;
class TitledDialog;

// The body of the list dialog: the list's title and its head colour. A new list starts light blue; an
// edited one keeps its colour unless another is picked.
class KbListEditorView : public QWidget {
    Q_OBJECT
public:
    KbListEditorView(const KbKanban& kanban, std::optional<KbList> list, QWidget* parent = nullptr);

    // Opens the dialog ("Kanban list") over `context`; no list means a new one.
    static TitledDialog* showEditor(QWidget* context, const KbKanban& kanban, std::optional<KbList> list = {});

    // Validates (a title that is blank once trimmed is refused) and stores; false keeps the dialog open.
    bool save();

    TextField* titleField() const { return title_; }
    ColorSwatchRow* colorRow() const { return colors_; }

private:
    KbKanban kanban_;
    std::optional<KbList> list_;
    TextField* title_ = nullptr;
    ColorSwatchRow* colors_ = nullptr;
};

} // namespace orbit
