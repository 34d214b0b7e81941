/*
 * Shows a dialog that loads the backups in the background, lists them and restores the selected
 * one. The constructor builds the widgets and then asks for the list; showBackups() fills it and
 * selects a row, and restoreSelected() starts the work and handles its result. The flag running_
 * ties these together: it is set before a restore starts and cleared when its result arrives, and
 * updateButtons() derives what the user can press from it. Both results are delivered with the
 * dialog as their context.
 */
#include "ui/settings/RestoreDialog.h"

#include "core/backup/BackupService.h"
#include "core/i18n/LocaleFormat.h"
#include "core/sync/FutureResult.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orbit {

namespace {
// QProgressBar counts in integers, so a fraction is scaled to thousandths: 0.425 becomes 425.
constexpr int kProgressSteps = 1000;
// Wider than an alert: the list shows three columns.
constexpr int kPanelWidth = 640;
// Holds the backup's name on column 0. The visible text is a localized date, which could not
// identify the backup again.
constexpr int kNameRole = Qt::UserRole;
} // namespace

// The constructor is private, so this is the way to create the dialog. It returns without waiting
// for a restore; callers can use the pointer to connect to restored().
RestoreDialog* RestoreDialog::open(QWidget* context) {
    auto* dialog = new RestoreDialog(context);
    dialog->present();
    return dialog;
}

// The context is also kept in a QPointer, because the screen below may be destroyed before a
// restore ends.
RestoreDialog::RestoreDialog(QWidget* context) : AlertDialog(context, tr("Restore a backup")), context_(context) {
    setObjectName(QStringLiteral("restoreDialog"));
    setPanelFractions(0.6, 0.7);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace3);
    auto* explanation = new QLabel(tr("The current data is backed up first. After the restore, the next "
                                      "synchronization brings back what changed on other devices since the backup."),
                                   body);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    list_ = new QTreeWidget(body);
    list_->setObjectName(QStringLiteral("backupList"));
    list_->setAccessibleName(tr("Backups"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({tr("Date"), tr("Reason"), tr("Records")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list_->setMinimumHeight(240);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &RestoreDialog::updateButtons);
    // Activating a row takes the same path as the Restore button, so the checks in
    // restoreSelected() have to cover both.
    connect(list_, &QTreeWidget::itemActivated, this, [this] { restoreSelected(); });
    layout->addWidget(list_, 1);

    status_ = new QLabel(tr("Looking for backups..."), body);
    status_->setObjectName(QStringLiteral("restoreStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    Theme::setTone(status_, Tone::secondary);
    layout->addWidget(status_);

    progress_ = new QProgressBar(body);
    progress_->setObjectName(QStringLiteral("restoreProgress"));
    progress_->setRange(0, kProgressSteps);
    progress_->setTextVisible(false);
    progress_->setAccessibleName(tr("Restoring..."));
    progress_->hide();
    layout->addWidget(progress_);
    setContent(body);

    cancel_ = addAction(tr("Cancel"), {}, true, QStringLiteral("restoreCancel"));
    restore_ = addAction(
        tr("Restore"), [this] { restoreSelected(); }, false, QStringLiteral("restoreConfirm"));
    // Nothing can be restored until the list has arrived; showBackups() then enables the button
    // through updateButtons().
    restore_->setEnabled(false);

    // Comes last because showBackups() uses the list, the status label and both buttons, which
    // must exist by then.
    FutureResult::deliver(BackupService::listAsync(), this,
                          [this](const std::vector<BackupInfo>& backups) { showBackups(backups); });
}

// The panel takes the window's width less a margin on both sides, but at least 200 and at most 640
// pixels. The width is fixed before the height is measured, since wrapped labels need more height
// in a narrow panel. A layout without height-for-width gives no positive value, so the size hint
// is used instead. The height is capped by the window in the same way, with 120 as the lower bound
// for the cap.
void RestoreDialog::layoutPanel() {
    const int width = qMin(kPanelWidth, qMax(200, this->width() - 2 * Theme::kSpace8));
    panel()->setFixedWidth(width);
    const int wanted = panel()->layout()->heightForWidth(width) > 0 ? panel()->layout()->heightForWidth(width)
                                                                    : panel()->sizeHint().height();
    QRect target(0, 0, width, qMin(wanted, qMax(120, this->height() - 2 * Theme::kSpace8)));
    target.moveCenter(rect().center());
    panel()->setGeometry(target);
}

void RestoreDialog::showBackups(const std::vector<BackupInfo>& backups) {
    list_->clear();
    for (const BackupInfo& info : backups) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, LocaleFormat::formatDate(info.time, QString::fromLatin1(LocaleFormat::kYMMMd) +
                                                                 QString::fromLatin1(LocaleFormat::kHm)));
        item->setText(1, BackupReasons::label(info.reason));
        // Empty counts mark a backup whose contents could not be read, which keeps it apart from
        // one that holds 0 records.
        item->setText(2, info.counts.empty() ? tr("unreadable") : QLocale().toString(info.totalRecords()));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, kNameRole, info.name);
        item->setToolTip(0, info.name);
    }
    status_->setText(backups.empty() ? tr("There is no backup yet.") : QString());
    status_->setVisible(backups.empty());
    // Selecting the first row lets the user restore without a click in the list. The rows keep the
    // order in which the service delivered them.
    if (!backups.empty())
        list_->setCurrentItem(list_->topLevelItem(0));
    // Called directly because an empty list changes no selection and so might send no signal.
    updateButtons();
}

// During a restore all three controls are disabled, so the choice can't change and Cancel can't be
// pressed. Call this after each change of running_ that leaves the dialog open.
void RestoreDialog::updateButtons() {
    restore_->setEnabled(!running_ && list_->currentItem() != nullptr);
    cancel_->setEnabled(!running_);
    list_->setEnabled(!running_);
}

void RestoreDialog::restoreSelected() {
    QTreeWidgetItem* item = list_->currentItem();
    // A disabled button is not enough of a guard: this method is public and also runs on row
    // activation. The check keeps a second restore from starting while one is under way.
    if (running_ || !item)
        return;
    running_ = true;
    updateButtons();
    status_->setText(tr("Restoring..."));
    status_->show();
    progress_->setValue(0);
    progress_->show();
    const QString name = item->data(0, kNameRole).toString();
    // The callback reports a fraction from 0 to 1; the dialog is passed along as the context for
    // these calls.
    QFuture<BackupRestore::Result> work = BackupService::restoreAsync(
        name, [this](double value) { progress_->setValue(int(value * kProgressSteps)); }, this);
    FutureResult::deliver(work, this, [this](const BackupRestore::Result& result) {
        running_ = false;
        progress_->hide();
        // On failure the dialog stays open with the error in the status label, and the controls
        // come back so the user can try again, pick another backup or cancel.
        if (!result.ok) {
            status_->setText(result.error);
            updateButtons();
            return;
        }
        // Emitted before close(), so listeners are told while the dialog is still open. The snack
        // bar goes to the screen below, as the dialog itself is about to disappear, and is left
        // out if that screen is gone.
        Q_EMIT restored();
        if (context_)
            ui::Prompts::showSnackBar(context_, tr("The backup is restored. Synchronize to bring in what changed "
                                                   "elsewhere since."));
        close();
    });
}

} // namespace orbit
