#pragma once

#include "core/db/records/KbLabel.h"

#include <QWidget>

#include <optional>
#include <utility>

namespace orbit {

class ColorDot;
class TextField;

// The form of one label: its title (at most 64 characters typed) and its colour from the 15-colour
// palette; black at 45 % for a new label.
class LabelEditorView : public QWidget {
    Q_OBJECT
public:
    explicit LabelEditorView(const std::optional<KbLabel>& label, QWidget* parent = nullptr);
    // Creates (no label) or edits a label of `ownerId` in a small dialog titled "Edit label" whose
    // "Confirm" stores it; the dialog stays open while the title is empty.
    static void showDialog(QWidget* context, qint64 ownerId, const std::optional<KbLabel>& label);

    TextField* titleField() const { return title_; }
    qint64 color() const { return color_; }
    void setColor(qint64 argb);
    // The (colour, trimmed title) pair when the form is valid; else the field shows why.
    std::optional<std::pair<qint64, QString>> save();

private:
    TextField* title_ = nullptr;
    qint64 color_;
};

} // namespace orbit
