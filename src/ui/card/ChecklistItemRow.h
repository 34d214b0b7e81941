#pragma once

#include "core/db/records/KbChecklistItem.h"

#include <QWidget>

class QCheckBox;

namespace orbit {

class IconButton;
class ReminderChip;
class RowTextField;

// One item of a checklist in the card editor: its check box, its text, its reminder while it is open and
// a delete icon. Every change goes to the database at once, through CardService.
class ChecklistItemRow : public QWidget {
    Q_OBJECT
public:
    explicit ChecklistItemRow(const KbChecklistItem& item, QWidget* parent = nullptr);
    qint64 recordId() const { return item_.id; }
    const KbChecklistItem& record() const { return item_; }
    void setRecord(const KbChecklistItem& item);
    QCheckBox* checkBox() const { return check_; }
    RowTextField* field() const { return field_; }
    ReminderChip* reminder() const { return reminder_; }
    IconButton* deleteButton() const { return delete_; }
    // Stores a pending text; false when the write failed.
    bool saveText();

Q_SIGNALS:
    void edited();

private:
    KbChecklistItem item_;
    QCheckBox* check_ = nullptr;
    RowTextField* field_ = nullptr;
    ReminderChip* reminder_ = nullptr;
    IconButton* delete_ = nullptr;
};

} // namespace orbit
