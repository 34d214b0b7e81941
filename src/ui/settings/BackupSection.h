#pragma once

#include "core/backup/BackupService.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orbit {

// The settings screen's backups section: back up now, restore a backup (RestoreDialog), export all data
// as JSON or the dated items as iCalendar, and import a JSON export. The work runs in the core on its
// worker pools; results and progress reach this section only while it lives.
class BackupSection : public QWidget {
    Q_OBJECT
public:
    // Asks for a file name: `save` for an export (with a suggested name), else for an import; calls
    // `done` with the chosen path, or not at all when the user cancels.
    using FilePicker = std::function<void(QWidget* context, bool save, const QString& suggestedName,
                                          const QString& filter, std::function<void(const QString&)> done)>;

    explicit BackupSection(QWidget* parent = nullptr);

    QPushButton* backupButton() const { return backup_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* exportJsonButton() const { return exportJson_; }
    QPushButton* exportIcsButton() const { return exportIcs_; }
    QPushButton* importButton() const { return import_; }
    QLabel* lastBackupLabel() const { return lastBackup_; }
    QProgressBar* progressBar() const { return progress_; }

    void backUpNow();
    void openRestoreDialog();
    void exportData(BackupService::ExportFormat format);
    void importData();
    // Reads the backups again and shows the newest.
    void refresh();

    // Replaces the file dialog (tests answer with a path of their own); empty restores the dialog.
    static void setFilePickerForTests(FilePicker picker);

private:
    void setBusy(bool busy);
    void setProgress(double value);
    static FilePicker& filePicker();

    QLabel* lastBackup_ = nullptr;
    QPushButton* backup_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* exportJson_ = nullptr;
    QPushButton* exportIcs_ = nullptr;
    QPushButton* import_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace orbit
