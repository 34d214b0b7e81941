#pragma once

#include "core/db/LiveListModel.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "ui/card/LiveRows.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QToolButton;

namespace orbit {

class ChecklistItemRow;
class IconButton;
class RowTextField;

// One checklist of the card editor as an expansion panel: the arrow, the checklist's name and a delete
// icon in the header; its items (live) and "Add checklist item" in the body, shown while the checklist's
// stored isExpanded says so.
class ChecklistPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChecklistPanel(const KbChecklist& checklist, QWidget* parent = nullptr);
    ~ChecklistPanel() override;
    qint64 recordId() const { return checklist_.id; }
    const KbChecklist& record() const { return checklist_; }
    void setRecord(const KbChecklist& checklist);
    QToolButton* expandButton() const { return expand_; }
    RowTextField* nameField() const { return name_; }
    IconButton* deleteButton() const { return delete_; }
    QPushButton* addItemButton() const { return addItem_; }
    QWidget* body() const { return body_; }
    std::vector<ChecklistItemRow*> itemRows() const;
    // Marks every empty field of the panel; true when none is empty.
    bool validate();
    // Stores the pending texts of the name and the items; false when a write failed.
    bool saveTexts();

Q_SIGNALS:
    void edited();

private:
    KbChecklist checklist_;
    QToolButton* expand_ = nullptr;
    RowTextField* name_ = nullptr;
    IconButton* delete_ = nullptr;
    QWidget* body_ = nullptr;
    QPushButton* addItem_ = nullptr;
    LiveListModel<KbChecklistItem>* items_ = nullptr;
    std::unique_ptr<LiveRows<KbChecklistItem, ChecklistItemRow>> rows_;
};

} // namespace orbit
