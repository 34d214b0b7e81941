#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbList.h"

#include <QWidget>

#include <optional>

class QListView;
class QStackedLayout;

namespace orbit {

// Picks one list of a kanban (the card's own move dialog). Nothing is chosen at first, not even the
// card's current list.
class KbListPickerView : public QWidget {
    Q_OBJECT
public:
    explicit KbListPickerView(qint64 kanbanId, QWidget* parent = nullptr);

    std::optional<qint64> selectedListId() const { return selected_; }
    QListView* listView() const { return view_; }

private:
    LiveListModel<KbList, qint64>* lists_ = nullptr;
    QListView* view_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    std::optional<qint64> selected_;
};

} // namespace orbit
