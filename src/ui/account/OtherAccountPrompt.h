#pragma once

#include "core/sync/AccountService.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orbit {

class AlertDialog;

// Asks, before a login brings in another account, what becomes of the data the last account left on
// this computer: removed, or added to the new account. Answered by its buttons (objects named
// otherAccountErase, otherAccountUpload, otherAccountCancel).
class OtherAccountPrompt {
    Q_DECLARE_TR_FUNCTIONS(OtherAccountPrompt)

public:
    using Choice = std::optional<AccountService::OtherAccountData>;

    // Opens the question over `context` and returns at once; `onChoice` gets the answer, or none when
    // the person cancelled (by the button or by closing the question). Not called once `context` is gone.
    static AlertDialog* ask(QWidget* context, const QString& otherAccount, const QString& newAccount,
                            std::function<void(Choice)> onChoice);
};

} // namespace orbit
