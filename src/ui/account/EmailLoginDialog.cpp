/*
 * Wraps the login form in a dialog and reports one result to the caller, logged in or cancelled.
 * Submit hands over to the form, which calls back when its flow ends: success reports and closes,
 * failure leaves the dialog open for another try.
 */
#include "ui/account/EmailLoginDialog.h"

#include "ui/account/EmailLoginForm.h"
#include "ui/common/BusyMask.h"
#include "ui/common/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace orbit {

namespace {
QWidget* makeFooter() {
    auto* footer = new QWidget;
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    // A free function has no tr(), so the class's translation context is named by hand.
    auto* submit = new QPushButton(QCoreApplication::translate("EmailLoginDialog", "Submit"), footer);
    submit->setObjectName(QStringLiteral("submitButton"));
    Theme::setButtonStyle(submit, ButtonStyle::filled);
    submit->setMinimumWidth(160);
    layout->addStretch(1);
    layout->addWidget(submit);
    layout->addStretch(1);
    return footer;
}
} // namespace

EmailLoginDialog::EmailLoginDialog(QWidget* context, std::function<void(ResultType)> onResult)
    : TitledDialog(context, new EmailLoginForm, DialogSize::small, tr("Login with email"), makeFooter(), {}, true),
      onResult_(std::move(onResult)) {
    setObjectName(QStringLiteral("emailLoginDialog"));
    form_ = static_cast<EmailLoginForm*>(content());
    // Found by the name given in makeFooter(); if the names differ, the pointer is null and the
    // next call on it crashes.
    submit_ = findChild<QPushButton*>(QStringLiteral("submitButton"));
    // Enter anywhere in the form submits it, whichever mode is on.
    submit_->setDefault(true);
    connect(this, &QDialog::finished, this, [this] {
        BusyMask::dispose();
        report(ResultType::cancelled);
    });
    connect(submit_, &QPushButton::clicked, this, [this] {
        // The flow can outlast the dialog; the guarded pointer then turns null and the callback
        // does nothing.
        QPointer<EmailLoginDialog> self(this);
        form_->submit([self](bool ok) {
            if (!ok || !self)
                return;
            // Must come before accept(), which emits finished and would otherwise report cancelled
            // first.
            self->report(ResultType::loggedIn);
            self->accept();
        });
    });
}

void EmailLoginDialog::report(ResultType result) {
    if (reported_)
        return;
    // Set before the callback runs, so a close triggered from inside it cannot report again.
    reported_ = true;
    if (onResult_)
        onResult_(result);
}

} // namespace orbit
