/*
 * Builds the settings screen and connects its controls to the services behind them. A choice of
 * theme or language goes straight to SettingsController. The full synchronization and the data
 * clean-up share one pattern: cover the screen with BusyMask, start the work, and let FutureResult
 * deliver the outcome, which removes the mask and shows a snack bar. Progress reaches the bar
 * through progressValue_, and redraw() copies that value and the account service's state into the
 * widgets.
 */
#include "ui/settings/SettingsView.h"

#include "core/base/Version.h"
#include "core/i18n/SettingsController.h"
#include "core/sync/AccountService.h"
#include "core/sync/FutureResult.h"
#include "core/sync/HttpDefs.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BusyMask.h"
#include "ui/common/IconButton.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Prompts.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/platform/DesktopServices.h"
#include "ui/settings/AccountDeletion.h"
#include "ui/settings/BackupSection.h"
#include "ui/shell/AppLinks.h"
#include "ui/shell/AppShell.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orbit {

namespace {
// An upper limit, not a fixed width: on a wide window the column stays centered at 760 pixels, on
// a narrow one it shrinks.
constexpr int kColumnWidth = 760;
// Steps of the integer progress bar; redraw() multiplies a fraction from 0 to 1 by this.
constexpr int kProgressSteps = 1000;
} // namespace

// The title bar sits outside the scroll area, so Back stays in view while the settings scroll.
// redraw() must come after buildContent(), which creates the widgets it fills.
SettingsView::SettingsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settingsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("settingsTitleBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(Theme::kSpace2, Theme::kSpace2, Theme::kPageMargin, Theme::kSpace2);
    barLayout->setSpacing(Theme::kSpace2);
    back_ = new IconButton(QStringLiteral("chevron_left"), tr("Back"), bar);
    back_->setObjectName(QStringLiteral("backButton"));
    // The shell is looked up at the time of the click. When the view is not inside one, the button
    // does nothing.
    connect(back_, &QToolButton::clicked, this, [this] {
        if (AppShell* app = AppShell::of(this))
            app->pop();
    });
    barLayout->addWidget(back_);
    auto* title = new QLabel(tr("Settings"), bar);
    title->setObjectName(QStringLiteral("settingsTitle"));
    Theme::setTextStyle(title, TextStyle::headlineSmall);
    barLayout->addWidget(title, 1);
    layout->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildContent());
    layout->addWidget(scroll, 1);
    redraw();
}

// The handlers that normally remove the mask have this view as their context. Removing it here
// covers a view that is destroyed while work is still running; otherwise the mask could stay up.
SettingsView::~SettingsView() {
    BusyMask::dispose();
}

// Puts a caption and a control on one line and makes the line the control's parent. The line
// itself has no parent yet, so the caller must add it to a layout. The buddy link ties the caption
// to the control for keyboard focus and assistive tools.
QWidget* SettingsView::row(const QString& caption, QWidget* control) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace4);
    auto* label = new QLabel(caption, line);
    Theme::setTextStyle(label, TextStyle::bodyLarge);
    label->setBuddy(control);
    layout->addWidget(label, 1);
    control->setParent(line);
    layout->addWidget(control);
    return line;
}

// Many widgets here are created without a parent; adding them to a layout installed on a widget
// gives them one. The returned page has no parent either until the scroll area takes ownership of
// it in setWidget().
QWidget* SettingsView::buildContent() {
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    outer->setContentsMargins(Theme::kPageMargin, Theme::kSpace2, Theme::kPageMargin, Theme::kPageMargin);
    auto* column = new QWidget(page);
    column->setMaximumWidth(kColumnWidth);
    outer->addWidget(column, 1, Qt::AlignHCenter | Qt::AlignTop);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace4);

    const SettingsController& settings = SettingsController::getInstance();
    theme_ = new QComboBox;
    theme_->setObjectName(QStringLiteral("themeBox"));
    theme_->setAccessibleName(tr("Current theme"));
    theme_->addItem(tr("Follow the system"), int(SettingsController::ThemeMode::System));
    theme_->addItem(tr("Light theme"), int(SettingsController::ThemeMode::Light));
    theme_->addItem(tr("Dark theme"), int(SettingsController::ThemeMode::Dark));
    // The stored mode is found by its item data, not by its position, so the entries can be
    // reordered freely.
    theme_->setCurrentIndex(theme_->findData(int(settings.themeMode())));
    // QComboBox::activated is sent only when the user picks an entry, so setting the index in code
    // does not write the setting back.
    connect(theme_, &QComboBox::activated, this, [this](int index) {
        SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode(theme_->itemData(index).toInt()));
    });
    layout->addWidget(row(tr("Current theme"), theme_));

    language_ = new QComboBox;
    language_->setObjectName(QStringLiteral("languageBox"));
    language_->setAccessibleName(tr("Language"));
    // Each language is named in its own script and is not translated, so users can find theirs
    // whatever the current language is. The numbers are ids, not positions: the third entry has id
    // 2. The two mappings below must agree with them.
    language_->addItem(QStringLiteral("English"), 1);
    language_->addItem(QStringLiteral("繁體中文"), 3);
    language_->addItem(QStringLiteral("简体中文"), 2);
    const QLocale locale = settings.locale();
    // Any language other than Chinese selects English, so a French locale gives 1. Chinese in the
    // traditional script gives 3, and Chinese in any other script gives 2.
    const int localeId = locale.language() != QLocale::Chinese                  ? 1
                         : locale.script() == QLocale::TraditionalChineseScript ? 3
                                                                                : 2;
    language_->setCurrentIndex(language_->findData(localeId));
    connect(language_, &QComboBox::activated, this, [this](int index) {
        const int id = language_->itemData(index).toInt();
        // The reverse of the mapping above: 1 is English, 3 is Traditional Chinese, and whatever
        // remains is Simplified Chinese. A new entry needs its own case here, or it would end up
        // as Simplified Chinese.
        SettingsController::getInstance().setLocale(
            id == 1   ? SettingsController::qLocale(SettingsController::AppLocale::English)
            : id == 3 ? SettingsController::qLocale(SettingsController::AppLocale::TraditionalChinese)
                      : SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese));
    });
    layout->addWidget(row(tr("Language"), language_));

    auto* watermarkRow = new QWidget;
    auto* watermarkLayout = new QHBoxLayout(watermarkRow);
    watermarkLayout->setContentsMargins(0, 0, 0, 0);
    watermarkLayout->setSpacing(Theme::kSpace4);
    // Created empty; redraw() fills in the current watermark each time it runs.
    watermark_ = new TextField(tr("Data synchronization watermark"), QString(), watermarkRow);
    watermark_->setObjectName(QStringLiteral("watermarkField"));
    watermark_->setReadOnlyField(true);
    watermarkLayout->addWidget(watermark_, 1);
    fullSync_ = new QPushButton(tr("All data from scratch"), watermarkRow);
    fullSync_->setObjectName(QStringLiteral("fullSyncButton"));
    connect(fullSync_, &QPushButton::clicked, this, &SettingsView::syncAllFromScratch);
    watermarkLayout->addWidget(fullSync_, 0, Qt::AlignBottom);
    layout->addWidget(watermarkRow);

    auto* help = new QWidget;
    auto* helpLayout = new QHBoxLayout(help);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLayout->setSpacing(Theme::kSpace1);
    auto* info = new QLabel(help);
    info->setPixmap(IconProvider::pixmap(QStringLiteral("info"), Theme::current().color(ColorRole::onSurfaceVariant),
                                         16, devicePixelRatioF()));
    helpLayout->addWidget(info);
    auto* link = new QPushButton(tr("Check how to synchronize data among different devices."), help);
    link->setObjectName(QStringLiteral("syncHelpLink"));
    Theme::setButtonStyle(link, ButtonStyle::link);
    connect(link, &QPushButton::clicked, this, [] { DesktopServices::openUrl(QUrl(AppLinks::syncHelpArticle())); });
    helpLayout->addWidget(link);
    helpLayout->addStretch(1);
    layout->addWidget(help);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("syncProgress"));
    progress_->setRange(0, kProgressSteps);
    progress_->setTextVisible(false);
    progress_->setAccessibleName(tr("Synchronizing data with server..."));
    // Hidden from the start; redraw() shows it only while a run is partly done.
    progress_->hide();
    layout->addWidget(progress_);

    auto* versionRow = new QWidget;
    auto* versionLayout = new QHBoxLayout(versionRow);
    versionLayout->setContentsMargins(0, 0, 0, 0);
    versionLayout->setSpacing(Theme::kSpace4);
    version_ = new TextField(tr("Current version"), QString(), versionRow);
    version_->setObjectName(QStringLiteral("versionField"));
    version_->setReadOnlyField(true);
    // Version and build number are joined with a plus sign, in the form "1.2.3+45".
    version_->setText(QString::fromLatin1(version::kVersion) + QLatin1Char('+') +
                      QString::fromLatin1(version::kBuildNumber));
    versionLayout->addWidget(version_, 1);
    checkVersion_ = new QPushButton(tr("Check new version"), versionRow);
    checkVersion_->setObjectName(QStringLiteral("checkVersionButton"));
    connect(checkVersion_, &QPushButton::clicked, this, &SettingsView::checkNewVersion);
    versionLayout->addWidget(checkVersion_, 0, Qt::AlignBottom);
    layout->addWidget(versionRow);

    maintenance_ = new QPushButton(tr("Start"));
    maintenance_->setObjectName(QStringLiteral("maintenanceButton"));
    connect(maintenance_, &QPushButton::clicked, this, &SettingsView::maintainData);
    layout->addWidget(row(tr("Clean up orphan data and correct records."), maintenance_));

    layout->addSpacing(Theme::kSpace2);
    // The section brings its own buttons and progress bar, so backup work does not go through
    // progress_ or redraw() of this view.
    backups_ = new BackupSection;
    layout->addWidget(backups_);

    layout->addSpacing(Theme::kSpace6);
    deleteAccount_ = new QPushButton(tr("Delete account permanently"));
    deleteAccount_->setObjectName(QStringLiteral("deleteAccountButton"));
    deleteAccount_->setIcon(IconProvider::icon(QStringLiteral("person_remove"), Theme::red()));
    Theme::setButtonStyle(deleteAccount_, ButtonStyle::danger);
    connect(deleteAccount_, &QPushButton::clicked, this, &SettingsView::deleteAccount);
    layout->addWidget(deleteAccount_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Keeps the watermark and the full synchronization button current when the state changes for a
    // reason other than a click here. Qt drops the connection when this view is destroyed.
    connect(&AccountService::instance(), &AccountService::syncStateChanged, this, &SettingsView::redraw);
    return page;
}

// Can be called at any time once the widgets exist, as it only copies state into them. The bar is
// visible strictly between the two ends: 0.25 shows it at 250, while 0 and 1 both hide it.
void SettingsView::redraw() {
    watermark_->setText(QString::number(AccountService::syncWatermark()));
    progress_->setValue(int(progressValue_ * kProgressSteps));
    progress_->setVisible(progressValue_ > 0 && progressValue_ < 1);
    // A run from scratch already waiting needs no second click; the button says why it rests.
    const bool waiting = AccountService::instance().isFromScratchQueued();
    fullSync_->setEnabled(!waiting);
    // The empty string clears the explanation once the run no longer waits, so assistive tools
    // don't go on reading it out.
    fullSync_->setAccessibleDescription(waiting ? HttpDefs::errorString(HttpDefs::kSyncInProgress) : QString());
}

// Stores the value before redrawing, because redraw() reads the member. Setting progressValue_
// alone leaves the bar as it is until something else redraws.
void SettingsView::setProgress(double value) {
    progressValue_ = value;
    redraw();
}

void SettingsView::keyPressEvent(QKeyEvent* event) {
    // Goes through the Back button so that both ways of leaving share one handler. Other keys are
    // passed to the base class, which lets them travel on to the parent widget.
    if (event->key() == Qt::Key_Escape) {
        back_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The run is requested first and the queue is checked afterwards, because the answer decides
// whether the mask explains a wait or just covers the screen. Both progress callbacks get this
// view as their context.
void SettingsView::syncAllFromScratch() {
    AccountService& service = AccountService::instance();
    QFuture<int> run = service.synchroniseFromScratch([this](double value) { setProgress(value); },
                                                      // Push progress is kept and shows at the next redraw.
                                                      [this](double value) { progressValue_ = value; }, this);
    if (service.isFromScratchQueued()) {
        // Another run is going; this one follows it. The mask says so while the screen waits.
        BusyMask::show(this, HttpDefs::errorString(HttpDefs::kSyncInProgress));
        ui::Prompts::showSnackBar(this, HttpDefs::errorString(HttpDefs::kSyncInProgress));
    } else {
        BusyMask::show(this);
    }
    // Shows the queued state at once: if this run has to wait, the button is disabled now and not
    // only at the next state change.
    redraw();
    FutureResult::deliver(run, this, [this](int result) {
        // The mask is removed before the visibility check. With the order reversed, a result that
        // arrives while the screen is hidden would return early and leave the mask in place.
        BusyMask::dispose();
        if (!isVisible())
            return;
        // The result is a code, and errorString() supplies the text for success and failure alike.
        // The redraw after it picks up the watermark as it stands after the run.
        ui::Prompts::showSnackBar(this, HttpDefs::errorString(result));
        redraw();
    });
}

// The check runs without a mask, so the screen stays usable while the answer is on its way. A
// failed check ends in a short snack bar; an answer opens an alert, with the website put in place
// of %1 when a newer version exists.
void SettingsView::checkNewVersion() {
    FutureResult::deliver(
        AccountService::checkLatestVersionAsync(), this, [this](const AccountService::VersionCheck& check) {
            if (!check.ok) {
                ui::Prompts::showSnackBar(this, tr("Please try later."));
                return;
            }
            // Keeps the alert from opening over another screen if the user has moved on in the
            // meantime.
            if (!isVisible())
                return;
            const QString message = check.newerAvailable
                                        ? tr("There is a new version available. You can update from our official "
                                             "website %1")
                                              .arg(AppLinks::productWebsite())
                                        : tr("The current version is already the latest.");
            auto* alert = new AlertDialog(this, tr("Check new version"), message);
            alert->setObjectName(QStringLiteral("versionAlert"));
            alert->present();
        });
}

// The mask goes up before the work starts, which also keeps the user from starting it twice. As in
// syncAllFromScratch(), it comes down before the visibility check; the report is then reduced to
// one of two messages.
void SettingsView::maintainData() {
    BusyMask::show(this);
    FutureResult::deliver(AccountService::maintainDataAsync(), this, [this](const DataMaintenance::Report& report) {
        BusyMask::dispose();
        if (!isVisible())
            return;
        ui::Prompts::showSnackBar(this, report.ok() ? tr("The data maintenance is done.")
                                                    : tr("The data maintenance failed. Please try later."));
    });
}

// Only opens the deletion flow with this view as its context; no mask is shown and no result is
// awaited here.
void SettingsView::deleteAccount() {
    AccountDeletion::open(this);
}

} // namespace orbit
