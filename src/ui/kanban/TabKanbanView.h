#pragma once

#include "core/kanban/KanbanModel.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace orbit {

class IconButton;
class KanbanGridView;

// The Kanban destination: the section switcher (Kanban, Archive, Template), the "+" that creates a kanban
// (in the Kanban section only), and the grid of the section chosen. The section lives in the tab's
// KanbanModel, held here for the tab's lifetime.
class TabKanbanView : public QWidget {
    Q_OBJECT
public:
    explicit TabKanbanView(QWidget* parent = nullptr);

    QPushButton* sectionSwitcher() const { return switcher_; }
    IconButton* createButton() const { return create_; }
    // The grid shown, or null when the section has none ("Software error").
    KanbanGridView* grid() const { return grid_; }
    QWidget* body() const { return body_; }
    const KanbanModel::Handle& model() const { return model_; }

    static QString sectionName(int section);

private:
    void showSection(int section);

    KanbanModel::Handle model_;
    QPushButton* switcher_ = nullptr;
    IconButton* create_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QWidget* body_ = nullptr;
    KanbanGridView* grid_ = nullptr;
};

} // namespace orbit
