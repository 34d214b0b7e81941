#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace orbit {

class BackupSection;
class IconButton;
class TextField;

// The settings screen, pushed above the main view: theme and language, the synchronisation watermark with
// a full re-synchronisation, the version check, data maintenance, backups and account deletion.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(QWidget* parent = nullptr);
    ~SettingsView() override;

    QComboBox* themeBox() const { return theme_; }
    QComboBox* languageBox() const { return language_; }
    TextField* watermarkField() const { return watermark_; }
    QProgressBar* progressBar() const { return progress_; }
    TextField* versionField() const { return version_; }
    QPushButton* fullSyncButton() const { return fullSync_; }
    QPushButton* checkVersionButton() const { return checkVersion_; }
    QPushButton* maintenanceButton() const { return maintenance_; }
    QPushButton* deleteAccountButton() const { return deleteAccount_; }
    IconButton* backButton() const { return back_; }
    BackupSection* backupSection() const { return backups_; }

    void syncAllFromScratch();
    void checkNewVersion();
    void maintainData();
    void deleteAccount();
    // Shows the progress of a running synchronisation; the bar is visible strictly between 0 and 1.
    void setProgress(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* row(const QString& caption, QWidget* control);
    void redraw();

    IconButton* back_ = nullptr;
    QComboBox* theme_ = nullptr;
    QComboBox* language_ = nullptr;
    TextField* watermark_ = nullptr;
    QPushButton* fullSync_ = nullptr;
    QProgressBar* progress_ = nullptr;
    TextField* version_ = nullptr;
    QPushButton* checkVersion_ = nullptr;
    QPushButton* maintenance_ = nullptr;
    QPushButton* deleteAccount_ = nullptr;
    BackupSection* backups_ = nullptr;
    double progressValue_ = 0;
};

} // namespace orbit
