/*
 * Builds a dialog body with two alternative views, a progress ring and a hidden HTML view, and
 * requests the chosen text in the current server language. The answer goes through setText(),
 * which swaps the views. A failed request passes an empty string there, so the ring stays.
 */
#include "ui/common/TermsDialog.h"

#include "core/i18n/SettingsController.h"
#include "core/sync/AccountService.h"
#include "core/sync/FutureResult.h"
#include "ui/common/ProgressRing.h"
#include "ui/common/RemoteHtmlView.h"
#include "ui/common/Theme.h"
#include "ui/shell/AppLinks.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kIndicatorGap = 100;

// Gives the base class a body that already has a QVBoxLayout; the static_casts of
// content()->layout() below rely on that type.
QWidget* makeBody() {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    return body;
}
} // namespace

TermsDialog::TermsDialog(QWidget* context, bool serviceAgreement)
    : TitledDialog(context, makeBody(), DialogSize::medium,
                   serviceAgreement ? tr("Service Agreement") : tr("Privacy Policy"), nullptr, {}, false) {
    setObjectName(QStringLiteral("termsDialog"));
    auto* layout = static_cast<QVBoxLayout*>(content()->layout());
    loading_ = new QWidget(content());
    auto* loadingLayout = new QVBoxLayout(loading_);
    loadingLayout->setContentsMargins(0, kIndicatorGap, 0, 0);
    loadingLayout->addWidget(new ProgressRing(loading_), 0, Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(loading_);
    browser_ = new RemoteHtmlView(content());
    browser_->setObjectName(QStringLiteral("termsText"));
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->hide();
    layout->addWidget(browser_, 1);
    // Layout item 2: while the browser is hidden, this stretch takes the spare height and keeps
    // the ring at the top.
    layout->addStretch(1);

    const QString languageId = SettingsController::getInstance().getServerLanguageId();
    const auto which =
        serviceAgreement ? AccountService::Terms::serviceAgreement : AccountService::Terms::privacyPolicy;
    FutureResult::deliver(AccountService::termsAsync(which, languageId), this,
                          [this](const AccountService::TermsText& terms) {
                              if (!terms.ok) {
                                  setText(QString());
                                  return;
                              }
                              setText(terms.isText ? terms.text : AppLinks::productWebsite());
                          });
}

// Reads the hidden flag, not visibility, so the answer also holds before the dialog is shown.
bool TermsDialog::isLoading() const {
    return !loading_->isHidden();
}

void TermsDialog::setText(const QString& html) {
    if (html.isEmpty())
        return;
    browser_->setHtml(html);
    loading_->hide();
    // With item 2 at 0, the browser, whose factor is 1, gets all the spare height instead of half.
    static_cast<QVBoxLayout*>(content()->layout())->setStretch(2, 0);
    browser_->show();
}

} // namespace orbit
