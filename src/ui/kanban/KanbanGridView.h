#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbKanban.h"

#include <QWidget>

#include <vector>

class QScrollArea;
class QStackedWidget;

namespace orbit {

class KanbanGridItemView;

// The kanbans of one section of the Kanban tab as a grid of tiles: three columns, tiles 1.3 times as wide
// as high, live. "Nothing" when the section is empty.
class KanbanGridView : public QWidget {
    Q_OBJECT
public:
    // `section`: KanbanModel::kActive, kArchived or kTemplates.
    explicit KanbanGridView(int section, QWidget* parent = nullptr);

    const std::vector<KanbanGridItemView*>& tiles() const { return tiles_; }
    KanbanGridItemView* tile(qint64 kanbanId) const;
    bool showsNothing() const;
    bool hasResult() const;

    static constexpr int kColumns = 3;
    static constexpr double kAspect = 1.3;
    static constexpr int kRowGap = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertTiles(int first, int last);
    void removeTiles(int first, int last);
    void reorderTiles();
    void relayout();
    void updateEmptyState();

    LiveListModel<KbKanban, qint64>* kanbans_ = nullptr;
    std::vector<KanbanGridItemView*> tiles_;
    QStackedWidget* stack_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
};

} // namespace orbit
