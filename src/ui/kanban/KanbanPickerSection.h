#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbList.h"

#include <QWidget>

class QLabel;
class QListView;
class QPushButton;

namespace orbit {

class KbKanbanListPickerView;

// One kanban in the "Move to other Kanban" picker: a header that expands it, then its lists (queried only
// once expanded) or a grey "Nothing".
class KanbanPickerSection : public QWidget {
    Q_OBJECT
public:
    KanbanPickerSection(const KbKanban& kanban, KbKanbanListPickerView* picker, QWidget* parent = nullptr);

    const KbKanban& kanban() const { return kanban_; }
    void setKanban(const KbKanban& kanban);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    QPushButton* header() const { return header_; }
    QListView* listView() const { return view_; }
    QLabel* nothingLabel() const { return nothing_; }

private:
    void updateHeader();
    void updateBody();

    KbKanban kanban_;
    KbKanbanListPickerView* picker_;
    QPushButton* header_ = nullptr;
    QListView* view_ = nullptr;
    QLabel* nothing_ = nullptr;
    LiveListModel<KbList, qint64>* lists_ = nullptr;
    bool expanded_ = false;
};

} // namespace orbit
