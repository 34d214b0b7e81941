#pragma once

#include "core/db/records/KbLabel.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;

namespace orbit {

class LabelGridView;

// The labels of one owner (a kanban or a card): the upper half lists its labels (Add, and Edit / Delete
// in each chip's context menu), the lower half the labels other owners use under names this owner has
// not got yet, one per name; a click on one of those attaches a copy. Both halves are live.
class LabelManagerView : public QWidget {
    Q_OBJECT
public:
    explicit LabelManagerView(qint64 ownerId, QWidget* parent = nullptr);
    // The manager in a medium dialog titled "Label", closed by its close control.
    static void showDialog(QWidget* context, qint64 ownerId);

    qint64 ownerId() const { return ownerId_; }
    QPushButton* addButton() const { return add_; }
    LabelGridView* usedGrid() const { return used_; }
    LabelGridView* recentGrid() const { return recent_; }
    // Whether a half shows its grid (true) or "Nothing".
    bool showsUsed() const;
    bool showsRecent() const;
    void attachRecent(const KbLabel& label);
    void showEditor(const std::optional<KbLabel>& label);

private:
    QWidget* half(const QString& icon, const QString& caption, QPushButton* action, LabelGridView* grid,
                  QStackedWidget** stack);

    qint64 ownerId_;
    QPushButton* add_ = nullptr;
    LabelGridView* used_ = nullptr;
    LabelGridView* recent_ = nullptr;
    QStackedWidget* usedStack_ = nullptr;
    QStackedWidget* recentStack_ = nullptr;
};

} // namespace orbit
