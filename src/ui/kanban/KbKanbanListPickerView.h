#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbKanban.h"

#include <QWidget>

#include <map>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace orbit {

class KanbanPickerSection;

// Picks one list of any kanban (the card's "Move to other Kanban" dialog): every ordinary kanban, active
// or archived, as a section that expands to its lists. One choice exists across all sections.
class KbKanbanListPickerView : public QWidget {
    Q_OBJECT
public:
    explicit KbKanbanListPickerView(QWidget* parent = nullptr);

    std::optional<qint64> selectedListId() const { return selected_; }
    void choose(qint64 listId);
    bool isChosen(qint64 listId) const { return selected_ == listId; }
    // The section of a kanban, for tests and keyboard use.
    KanbanPickerSection* section(qint64 kanbanId) const;

Q_SIGNALS:
    void choiceChanged();

private:
    void insertSections(int first, int last);
    void removeSections(int first, int last);
    void reorderSections();

    LiveListModel<KbKanban, qint64>* kanbans_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    std::vector<KanbanPickerSection*> sections_;
    std::optional<qint64> selected_;
};

} // namespace orbit
