#include "ui/settings/AccountDeletion.h"

#include "core/base/Config.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "ui/common/BackgroundTask.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BusyMask.h"
#include "ui/common/IconProvider.h"
#include "ui/common/ServerGateway.h"
#include "ui/common/Theme.h"
#include "ui/common/Prompts.h"
#include "ui/shell/AppShell.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orbit {

const QString AccountDeletion::kLogTag = QStringLiteral("_SettingsViewState");

namespace {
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
    const SharedPrefs& prefs = SharedPrefs::instance();
    const QString uid = prefs.getUid();
    const QString token = prefs.getLoginToken();
    if (uid != prefs.getPrimaryUid()) {
        ui::Prompts::showSnackBar(
            settingsView, text(QT_TRANSLATE_NOOP("SettingsView",
                                                 "You need to unbind this account from your primary account first.")));
        return;
    }
    // The mask covers the alert, the window on top.
    BusyMask::show(alert->panel());
    auto gateway = ServerGateway::instance();
    QPointer<QWidget> view(settingsView);
    BackgroundTask::run<ServerReply>(
        QCoreApplication::instance(), [gateway, uid, token] { return gateway->unregister(uid, token); },
        [view](ServerReply reply) {
            Log::i(kLogTag, QStringLiteral("_unregisterAccount() => (%1, %2, %3)")
                                .arg(QString::fromStdString(reply.data.dump()),
                                     reply.ok ? QStringLiteral("true") : QStringLiteral("false"))
                                .arg(reply.rc));
            BusyMask::dispose();
            clearLocalAccount();
            if (!view || !view->isVisible())
                return;
            for (OverlayDialog* overlay : OverlayDialog::openOverlays())
                overlay->close();
            if (AppShell* app = AppShell::of(view))
                app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
        });
}

void AccountDeletion::clearLocalAccount() {
    SharedPrefs& prefs = SharedPrefs::instance();
    prefs.setTermsAgreed(false);
    prefs.resetWatermark();
    prefs.setUserName(QString());
    prefs.setUid(QString());
    prefs.setPrimaryUid(QString());
    Config::logout();
}

} // namespace orbit
