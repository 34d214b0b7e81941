/*
 * Asks for confirmation, deletes the account and leaves the user on the welcome screen. open()
 * builds the alert and ties its Confirm button to confirm(), which first checks that deletion is
 * allowed, then masks the alert and starts the request. The answer lifts the mask, closes the
 * overlays and replaces the routes, in that order.
 */
#include "ui/settings/AccountDeletion.h"

#include "core/sync/AccountService.h"
#include "core/sync/FutureResult.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BusyMask.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/shell/AppShell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orbit {

namespace {
// Looks the text up under "SettingsView", so the QT_TRANSLATE_NOOP marks at the callers must name
// the same context or no translation is found.
QString text(const char* source) {
    return QCoreApplication::translate("SettingsView", source);
}

QWidget* warningLine(const QString& message, QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    auto* icon = new QLabel(line);
    icon->setPixmap(IconProvider::pixmap(QStringLiteral("warning"), Theme::red(), 20, line->devicePixelRatioF()));
    // Keeps the icon beside the first line when the message wraps.
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new QLabel(message, line);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return line;
}
} // namespace

AlertDialog* AccountDeletion::open(QWidget* settingsView) {
    auto* alert = new AlertDialog(settingsView, text(QT_TRANSLATE_NOOP("SettingsView", "Delete account permanently")));
    alert->setObjectName(QStringLiteral("deleteAccountAlert"));
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace3);
    layout->addWidget(
        warningLine(text(QT_TRANSLATE_NOOP("SettingsView", "Your account will be purged permanently.")), body));
    layout->addWidget(
        warningLine(text(QT_TRANSLATE_NOOP("SettingsView", "Your application data will be deleted as well.")), body));
    layout->addWidget(warningLine(text(QT_TRANSLATE_NOOP("SettingsView", "All of them can not be restored.")), body));
    alert->setContent(body);
    alert->addAction(text(QT_TRANSLATE_NOOP("SettingsView", "Cancel")), {}, true, QStringLiteral("deleteCancel"));
    // The settings screen may be destroyed before Confirm is pressed; the guarded pointer is then
    // null and nothing is started.
    QPointer<QWidget> view(settingsView);
    alert->addAction(
        text(QT_TRANSLATE_NOOP("SettingsView", "Confirm")),
        [view, alert] {
            if (view)
                confirm(view, alert);
        },
        false, QStringLiteral("deleteConfirm"));
    alert->present();
    return alert;
}

void AccountDeletion::confirm(QWidget* settingsView, AlertDialog* alert) {
    // A refusal ends here, before the mask is shown or a request is sent, and the alert is not
    // closed.
    if (!AccountService::mayDeleteAccount()) {
        ui::Prompts::showSnackBar(
            settingsView, text(QT_TRANSLATE_NOOP("SettingsView",
                                                 "You need to unbind this account from your primary account first.")));
        return;
    }
    // The mask covers the alert, the window on top.
    BusyMask::show(alert->panel());
    // The account is gone whatever the server answered; the screen that asked decides nothing more.
    FutureResult::deliver(AccountService::deleteAccountAsync(), settingsView, [settingsView](const HttpResult&) {
        // Lifted before the visibility check, so the early return cannot leave the mask up.
        BusyMask::dispose();
        // If the settings screen is no longer visible, the user is not pulled away to the welcome
        // screen.
        if (!settingsView->isVisible())
            return;
        // Overlays are closed before the routes change, so that none stays on top of the welcome
        // screen.
        for (OverlayDialog* overlay : OverlayDialog::openOverlays())
            overlay->close();
        if (AppShell* app = AppShell::of(settingsView))
            app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
    });
}

} // namespace orbit
