#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbList.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QScrollArea;
class QStackedWidget;

namespace orbit {

class CardView;
class IconButton;
class KbListItemView;
class RouteBar;

// The board of one kanban (route "/KanbanView", argument: the KbKanban): its lists side by side in a
// horizontally scrolling row, live. Cards and lists are dragged to new places, or moved with
// Ctrl+Shift+arrows on a focused card or list; the board keeps the keyboard on what moved.
class KanbanView : public QWidget {
    Q_OBJECT
public:
    explicit KanbanView(const KbKanban& kanban, QWidget* parent = nullptr);

    const KbKanban& kanban() const { return kanban_; }
    RouteBar* routeBar() const { return bar_; }
    IconButton* addListButton() const { return addList_; }
    const std::vector<KbListItemView*>& columns() const { return columns_; }
    KbListItemView* column(qint64 listId) const;
    CardView* cardView(qint64 cardId) const;
    bool showsNothing() const;
    QScrollArea* scrollArea() const { return scroll_; }
    // Brings a list into view and gives it the keyboard (a search result opens the board there); a list
    // the board has not shown yet takes it when it appears.
    void showList(qint64 listId);

    // Moves a card one place (dy) or to the neighbouring list (dx), as Ctrl+Shift+arrows do.
    bool moveCardBy(qint64 cardId, int dx, int dy);
    // Moves a list one place along the board.
    bool moveListBy(qint64 listId, int dx);
    // The place among the lists (without `draggedListId`) that a drop at `pos` (in the row) takes.
    int listDropIndexAt(const QPoint& rowPos, qint64 draggedListId) const;
    QWidget* row() const { return row_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertColumns(int first, int last);
    void removeColumns(int first, int last);
    void reorderColumns();
    void updateEmptyState();

    KbKanban kanban_;
    RouteBar* bar_ = nullptr;
    IconButton* addList_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* rowLayout_ = nullptr;
    LiveListModel<KbList, qint64>* lists_ = nullptr;
    std::vector<KbListItemView*> columns_;
    // The card or list the keyboard moved: it takes the focus again where it reappears.
    qint64 focusCardId_ = 0;
    qint64 focusListId_ = 0;
};

} // namespace orbit
