#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"

#include <QWidget>

#include <vector>

class QMenu;
class QPushButton;

namespace orbit {

// One kanban in the Kanban tab's grid: its name, a rule in its frame colour, its labels (or an "Add
// label" chip), its description, its duration and a status chip whose menu sets the status. A click or
// Enter opens the board; the context menu edits it, copies it as or from a template, or deletes it.
class KanbanGridItemView : public QWidget {
    Q_OBJECT
public:
    explicit KanbanGridItemView(const KbKanban& kanban, QWidget* parent = nullptr);
    ~KanbanGridItemView() override;

    const KbKanban& kanban() const { return kanban_; }
    void setKanban(const KbKanban& kanban);
    const std::vector<KbLabel>& labels() const { return labels_; }
    QPushButton* addLabelButton() const { return addLabel_; }
    QPushButton* statusChip() const { return status_; }

    // The status texts of a kanban; "--" for a value that has none.
    static QString statusText(qint64 status);
    // "Mar 5, 2024", "Mar 5, 2024 - Mar 9, 2024", or "" without a start date.
    static QString durationText(const KbKanban& kanban);
    // Sets the status from the chip's menu: Completed archives, every other status un-archives.
    void chooseStatus(qint64 status);
    void openBoard();
    void populateMenu(QMenu* menu);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect labelsRect() const;
    void updateChildren();
    void copyTemplate();

    KbKanban kanban_;
    LiveQueryPtr<std::vector<KbLabel>> labelQuery_;
    std::vector<KbLabel> labels_;
    QPushButton* addLabel_ = nullptr;
    QPushButton* status_ = nullptr;
    bool pressed_ = false;
};

} // namespace orbit
