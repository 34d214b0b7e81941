/*
 * Offers backup, restore, export and import in the settings and reports how they ended. Backup,
 * export and import follow one pattern: the buttons are disabled, BackupService does the work
 * asynchronously, and the delivered result enables the buttons again and shows a snack bar. Export
 * and import first ask for a path through a file picker, which can be replaced, and continue in
 * its callback. refresh() reads the list of backups and sets both the label and the Restore button
 * from it.
 */
#include "ui/settings/BackupSection.h"

#include "core/base/Clock.h"
#include "core/i18n/LocaleFormat.h"
#include "core/sync/FutureResult.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/settings/RestoreDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace orbit {

namespace {
// The bar counts in whole steps, while progress is reported as a fraction from 0 to 1.
constexpr int kProgressSteps = 1000;

// The date and time patterns are joined, so one call formats both in the user's locale.
QString dateTimeText(qint64 ms) {
    return LocaleFormat::formatDate(ms,
                                    QString::fromLatin1(LocaleFormat::kYMMMd) + QString::fromLatin1(LocaleFormat::kHm));
}

// The picker used when no other is set; its parameters match FilePicker. It returns at once, and
// "done" runs later, when a file is chosen. After a cancel it is not called, so callers must not
// change any state before it runs.
void openFileDialog(QWidget* context, bool save, const QString& suggestedName, const QString& filter,
                    std::function<void(const QString&)> done) {
    // Opened, never exec'd: no nested event loop runs under the settings screen.
    auto* dialog = new QFileDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening needs one that does.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter(filter);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (save)
        dialog->selectFile(suggestedName);
    // With context as the receiver, the connection ends when that widget is destroyed.
    QObject::connect(dialog, &QFileDialog::fileSelected, context, [done](const QString& path) { done(path); });
    dialog->open();
}
} // namespace

BackupSection::FilePicker& BackupSection::filePicker() {
    // Empty until a picker is set, which exportData and importData take as the sign to use
    // openFileDialog.
    static FilePicker picker;
    return picker;
}

void BackupSection::setFilePickerForTests(FilePicker picker) {
    filePicker() = std::move(picker);
}

BackupSection::BackupSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("backupSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace3);

    auto* title = new QLabel(tr("Backups"), this);
    title->setObjectName(QStringLiteral("backupTitle"));
    Theme::setTextStyle(title, TextStyle::titleMedium);
    layout->addWidget(title);

    auto* backupRow = new QWidget(this);
    auto* backupLayout = new QHBoxLayout(backupRow);
    backupLayout->setContentsMargins(0, 0, 0, 0);
    backupLayout->setSpacing(Theme::kSpace2);
    lastBackup_ = new QLabel(backupRow);
    lastBackup_->setObjectName(QStringLiteral("lastBackupLabel"));
    lastBackup_->setTextFormat(Qt::PlainText);
    lastBackup_->setWordWrap(true);
    Theme::setTextStyle(lastBackup_, TextStyle::bodyLarge);
    backupLayout->addWidget(lastBackup_, 1);
    backup_ = new QPushButton(tr("Back up now"), backupRow);
    backup_->setObjectName(QStringLiteral("backupNowButton"));
    connect(backup_, &QPushButton::clicked, this, &BackupSection::backUpNow);
    backupLayout->addWidget(backup_);
    restore_ = new QPushButton(tr("Restore..."), backupRow);
    restore_->setObjectName(QStringLiteral("restoreButton"));
    connect(restore_, &QPushButton::clicked, this, &BackupSection::openRestoreDialog);
    backupLayout->addWidget(restore_);
    layout->addWidget(backupRow);

    auto* hint =
        new QLabel(tr("A backup is kept every day and before every step that replaces or deletes data."), this);
    hint->setWordWrap(true);
    Theme::setTextStyle(hint, TextStyle::bodySmall);
    Theme::setTone(hint, Tone::secondary);
    layout->addWidget(hint);

    auto* exchangeRow = new QWidget(this);
    auto* exchangeLayout = new QHBoxLayout(exchangeRow);
    exchangeLayout->setContentsMargins(0, 0, 0, 0);
    exchangeLayout->setSpacing(Theme::kSpace2);
    auto* exchangeLabel = new QLabel(tr("Export or import your data"), exchangeRow);
    Theme::setTextStyle(exchangeLabel, TextStyle::bodyLarge);
    exchangeLayout->addWidget(exchangeLabel, 1);
    exportJson_ = new QPushButton(tr("Export JSON"), exchangeRow);
    exportJson_->setObjectName(QStringLiteral("exportJsonButton"));
    connect(exportJson_, &QPushButton::clicked, this, [this] { exportData(BackupService::ExportFormat::json); });
    exchangeLayout->addWidget(exportJson_);
    exportIcs_ = new QPushButton(tr("Export iCalendar"), exchangeRow);
    exportIcs_->setObjectName(QStringLiteral("exportIcsButton"));
    connect(exportIcs_, &QPushButton::clicked, this, [this] { exportData(BackupService::ExportFormat::ics); });
    exchangeLayout->addWidget(exportIcs_);
    import_ = new QPushButton(tr("Import JSON"), exchangeRow);
    import_->setObjectName(QStringLiteral("importButton"));
    connect(import_, &QPushButton::clicked, this, &BackupSection::importData);
    exchangeLayout->addWidget(import_);
    layout->addWidget(exchangeRow);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("backupProgress"));
    progress_->setRange(0, kProgressSteps);
    progress_->setTextVisible(false);
    progress_->setAccessibleName(tr("Exporting data..."));
    // Stays hidden until setProgress gets a value between 0 and 1.
    progress_->hide();
    layout->addWidget(progress_);

    // Stands in until the list requested by refresh() arrives.
    lastBackup_->setText(tr("Looking for backups..."));
    refresh();
}

void BackupSection::refresh() {
    FutureResult::deliver(BackupService::listAsync(), this, [this](const std::vector<BackupInfo>& backups) {
        // The first entry is shown as the last backup, so the list has to come newest first. An
        // empty list is checked before front(), which needs an element.
        lastBackup_->setText(backups.empty() ? tr("No backup yet.")
                                             : tr("Last backup: %1").arg(dateTimeText(backups.front().time)));
        // Without a backup there is nothing to restore.
        restore_->setEnabled(!backups.empty());
    });
}

// Switches the buttons together, so that another operation cannot be started from here while one
// runs. It enables Restore without looking at the list; refresh() corrects that.
void BackupSection::setBusy(bool busy) {
    for (QPushButton* button : {backup_, restore_, exportJson_, exportIcs_, import_})
        button->setEnabled(!busy);
}

void BackupSection::setProgress(double value) {
    // The fraction is cut to a whole step: 0.25 gives 250, 0.9999 gives 999.
    progress_->setValue(int(value * kProgressSteps));
    // Exactly 0 and exactly 1 both hide the bar, so exportData uses them to mark the start and the
    // end.
    progress_->setVisible(value > 0 && value < 1);
}

void BackupSection::backUpNow() {
    setBusy(true);
    FutureResult::deliver(BackupService::backupNowAsync(), this, [this](const BackupService::BackupOutcome& outcome) {
        setBusy(false);
        ui::Prompts::showSnackBar(this, outcome.ok ? tr("The data is backed up.")
                                                   : tr("The backup failed. Please try later."));
        // Shows the new backup's time, and sets Restore by the list again after setBusy(false)
        // enabled it.
        refresh();
    });
}

void BackupSection::openRestoreDialog() {
    auto* dialog = RestoreDialog::open(this);
    // The label and the button are read again after a restore, as the list of backups may have
    // changed with it.
    connect(dialog, &RestoreDialog::restored, this, &BackupSection::refresh);
}

void BackupSection::exportData(BackupService::ExportFormat format) {
    const bool ics = format == BackupService::ExportFormat::ics;
    // The day comes from Clock, like other times in the program, and is written year first so that
    // exported files sort by name in order of time.
    const QString day = QDateTime::fromMSecsSinceEpoch(Clock::now()).toString(QStringLiteral("yyyy-MM-dd"));
    const QString suggested = QStringLiteral("orbit-") + day + (ics ? QStringLiteral(".ics") : QStringLiteral(".json"));
    const QString filter = ics ? tr("iCalendar files (*.ics)") : tr("JSON files (*.json)");
    // A copy is taken, so replacing the picker later does not affect this call.
    FilePicker picker = filePicker() ? filePicker() : FilePicker(&openFileDialog);
    // The path may come long after this method returned, and the section may be gone by then, so
    // the callback checks the guarded pointer first.
    QPointer<BackupSection> self(this);
    picker(this, true, suggested, filter, [self, format](const QString& path) {
        // A picker may also report a cancel as an empty path; nothing has been disabled yet, so
        // returning is enough.
        if (!self || path.isEmpty())
            return;
        self->setBusy(true);
        // Clears what an earlier export left in the bar and keeps it hidden until the first value
        // above 0.
        self->setProgress(0);
        QFuture<BackupService::ExportOutcome> work = BackupService::exportAsync(
            format, path, [section = self.data()](double value) { section->setProgress(value); }, self.data());
        FutureResult::deliver(work, self.data(), [section = self.data()](const BackupService::ExportOutcome& outcome) {
            section->setBusy(false);
            // Hides the bar after a failure as well as a success.
            section->setProgress(1);
            // The count passed for %n also selects the plural form in a translation. On failure
            // the service's own error text is shown.
            ui::Prompts::showSnackBar(section, outcome.ok ? tr("Exported %n item(s).", nullptr, int(outcome.count))
                                                          : outcome.error);
        });
    });
}

void BackupSection::importData() {
    FilePicker picker = filePicker() ? filePicker() : FilePicker(&openFileDialog);
    QPointer<BackupSection> self(this);
    // Works like exportData, with an existing file to open. The suggested name is empty because
    // openFileDialog uses it only when saving.
    picker(this, false, QString(), tr("JSON files (*.json)"), [self](const QString& path) {
        if (!self || path.isEmpty())
            return;
        // Import reports no progress, so the disabled buttons are the only sign that it is
        // running.
        self->setBusy(true);
        FutureResult::deliver(BackupService::importAsync(path), self.data(),
                              [section = self.data()](const DataExchange::ImportResult& result) {
                                  section->setBusy(false);
                                  ui::Prompts::showSnackBar(section, result.ok ? tr("Imported: %n record(s) changed.",
                                                                                    nullptr, int(result.totalMerged()))
                                                                               : result.error);
                                  // Runs after a failed import too, because setBusy(false) has
                                  // just enabled Restore whether or not a backup exists.
                                  section->refresh();
                              });
    });
}

} // namespace orbit
