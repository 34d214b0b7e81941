#pragma once

#include "core/backup/BackupInfo.h"
#include "ui/common/AlertDialog.h"

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace orbit {

// Lists the backups (date, reason, records) and restores the chosen one. The current data is backed up
// first; the restore itself runs in the core on the synchronisation thread. The dialog stays open with
// its progress until the restore ends, then closes and tells the screen below.
class RestoreDialog : public AlertDialog {
    Q_OBJECT
public:
    static RestoreDialog* open(QWidget* context);

    QTreeWidget* list() const { return list_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* statusLabel() const { return status_; }

    void restoreSelected();

Q_SIGNALS:
    void restored();

protected:
    void layoutPanel() override;

private:
    explicit RestoreDialog(QWidget* context);
    void showBackups(const std::vector<BackupInfo>& backups);
    void updateButtons();

    QPointer<QWidget> context_;
    QTreeWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool running_ = false;
};

} // namespace orbit
