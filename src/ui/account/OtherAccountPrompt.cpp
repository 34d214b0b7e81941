/*
 * Puts a three-way question in an AlertDialog and turns its outcome into one optional value passed
 * to the caller's callback. The buttons and the dialog's finished signal share a single reply
 * closure, so they compete for the same stored callback and the first to arrive takes it.
 */
#include "ui/account/OtherAccountPrompt.h"

#include "ui/common/AlertDialog.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace orbit {

AlertDialog* OtherAccountPrompt::ask(QWidget* context, const QString& otherAccount, const QString& newAccount,
                                     std::function<void(Choice)> onChoice) {
    // The two-argument arg() fills both markers in one pass, so an account name that itself
    // contains "%2" is left as it is.
    auto* alert = new AlertDialog(
        context, tr("Data of another account"),
        tr("This computer holds the data of %1. Remove them and start with the data of %2, or add them to the "
           "account %2? Changes that %1 has not synchronised are lost when they are removed.")
            .arg(otherAccount, newAccount));
    alert->setObjectName(QStringLiteral("otherAccountPrompt"));
    // One answer, whichever way the question ends; the screen that asked may be gone by then.
    auto answer = std::make_shared<std::function<void(Choice)>>(std::move(onChoice));
    QPointer<QWidget> asker(context);
    auto reply = [answer, asker](Choice choice) {
        // Emptying the shared function before calling it makes a finished signal that follows a
        // button find nothing to call.
        std::function<void(Choice)> callback = std::exchange(*answer, nullptr);
        if (callback && asker)
            callback(choice);
    };
    alert->addAction(
        tr("Cancel"), [reply] { reply(std::nullopt); }, true, QStringLiteral("otherAccountCancel"));
    alert->addAction(
        tr("Remove them"), [reply] { reply(AccountService::OtherAccountData::erase); }, true,
        QStringLiteral("otherAccountErase"));
    alert->addAction(
        tr("Add them"), [reply] { reply(AccountService::OtherAccountData::upload); }, true,
        QStringLiteral("otherAccountUpload"));
    QObject::connect(alert, &QDialog::finished, alert, [reply] { reply(std::nullopt); });
    alert->present();
    return alert;
}

} // namespace orbit
