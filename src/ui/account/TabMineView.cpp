/*
 * Builds the account page and runs its three server operations: password change, account refresh
 * and logout. Each operation shows the shared BusyMask, hands an AccountService future to
 * FutureResult::deliver, and takes the mask down in the callback. The password field doubles as
 * state: while it holds the placeholder text nothing is being edited, and redraw() derives the
 * visibility of Confirm and Abandon from that comparison. Code that puts the placeholder back
 * therefore has to call redraw() afterwards, as resetPassword() does.
 */
#include "ui/account/TabMineView.h"

#include "core/sync/AccountService.h"
#include "core/sync/FutureResult.h"
#include "core/sync/HttpDefs.h"
#include "ui/common/BusyMask.h"
#include "ui/common/IconButton.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Prompts.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/platform/DesktopServices.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/TabHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kPasswordLength = 6;
constexpr int kColumnWidth = 720;
// These delays are in milliseconds. After a successful change the field is reset at 500 and
// validated again 100 later; after Abandon the validation follows at 1000.
constexpr int kResetDelayMs = 500;
constexpr int kRevalidateDelayMs = 100;
constexpr int kAbandonRevalidateMs = 1000;

// Checks the length first, so empty text and a longer or shorter run of digits are refused before
// the loop looks at the characters.
bool isSixDigits(const QString& text) {
    if (text.size() != kPasswordLength)
        return false;
    for (QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}
} // namespace

TabMineView::TabMineView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabMineView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    outer->setSpacing(Theme::kSpace4);

    auto* header = new TabHeader(tr("Mine"), this);
    refresh_ = new IconButton(QStringLiteral("refresh"), tr("Refresh account"));
    refresh_->setObjectName(QStringLiteral("refreshAccountButton"));
    header->addTrailing(refresh_);
    // The login state is read once, at construction. Without a login the button is not created and
    // logout_ stays null, so code using logoutButton() must check it.
    if (AccountService::isLoggedIn()) {
        logout_ = new IconButton(QStringLiteral("logout"), tr("Log out"));
        logout_->setObjectName(QStringLiteral("logoutButton"));
        header->addTrailing(logout_);
        connect(logout_, &QToolButton::clicked, this, &TabMineView::logOut);
    }
    connect(refresh_, &QToolButton::clicked, this, &TabMineView::refreshAccount);
    outer->addWidget(header);

    auto* column = new QWidget(this);
    column->setMaximumWidth(kColumnWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace4);

    auto* banner = new QWidget(column);
    banner->setObjectName(QStringLiteral("mineBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    Theme::setSurface(banner, Surface::banner);
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(Theme::kSpace4, Theme::kSpace3, Theme::kSpace4, Theme::kSpace3);
    bannerLayout->setSpacing(Theme::kSpace3);
    auto* infoIcon = new QLabel(banner);
    infoIcon->setPixmap(IconProvider::pixmap(QStringLiteral("info"),
                                             Theme::current().color(ColorRole::onTertiaryContainer), Theme::kIconSize,
                                             devicePixelRatioF()));
    bannerLayout->addWidget(infoIcon, 0, Qt::AlignTop);
    auto* bannerText =
        new QLabel(tr("Orbit On Desktop is an assistant tool for mobile APP Orbit. If you need full capabilities, "
                      "please use mobile APP to obtain. "),
                   banner);
    bannerText->setObjectName(QStringLiteral("mineBannerText"));
    bannerText->setWordWrap(true);
    bannerLayout->addWidget(bannerText, 1);
    layout->addWidget(banner);

    uid_ = new TextField(tr("Login ID"), QString(), column);
    uid_->setObjectName(QStringLiteral("uidField"));
    uid_->setReadOnlyField(true);
    layout->addWidget(idRow(uid_, QStringLiteral("copyUidButton")));
    primaryUid_ = new TextField(tr("Primary login ID"), QString(), column);
    primaryUid_->setObjectName(QStringLiteral("primaryUidField"));
    primaryUid_->setReadOnlyField(true);
    layout->addWidget(idRow(primaryUid_, QStringLiteral("copyPrimaryUidButton")));

    auto* passwordRow = new QWidget(column);
    auto* passwordLayout = new QHBoxLayout(passwordRow);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    passwordLayout->setSpacing(Theme::kSpace2);
    password_ = new TextField(tr("Password"), tr("Please enter 6 digits"), passwordRow);
    password_->setObjectName(QStringLiteral("minePasswordField"));
    // Input hints only advise an on-screen keyboard; the textEdited handler below is what filters
    // the characters.
    password_->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    // Masked as in the login form; the placeholder then shows as six bullets, as a set password would.
    password_->edit()->setEchoMode(QLineEdit::Password);
    passwordLayout->addWidget(password_, 1);
    confirm_ = new QPushButton(tr("Confirm"), passwordRow);
    confirm_->setObjectName(QStringLiteral("confirmPasswordButton"));
    Theme::setButtonStyle(confirm_, ButtonStyle::filled);
    abandon_ = new QPushButton(tr("Abandon"), passwordRow);
    abandon_->setObjectName(QStringLiteral("abandonPasswordButton"));
    Theme::setButtonStyle(abandon_, ButtonStyle::text);
    passwordLayout->addWidget(confirm_, 0, Qt::AlignVCenter);
    passwordLayout->addWidget(abandon_, 0, Qt::AlignVCenter);
    layout->addWidget(passwordRow);
    connect(confirm_, &QPushButton::clicked, this, &TabMineView::changePassword);
    connect(abandon_, &QPushButton::clicked, this, &TabMineView::abandonPassword);
    // Digits only, at most six: anything else typed is dropped, so typing over the placeholder replaces it.
    connect(password_->edit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        QString digits;
        for (QChar c : typed) {
            if (c.isDigit() && digits.size() < kPasswordLength)
                digits.append(c);
        }
        // Writing back only when something was dropped leaves the cursor alone during ordinary
        // typing. setText() does not emit textEdited, so the handler does not call itself. Typing
        // 7 after the placeholder gives "* * * * * *7", which is reduced to "7".
        if (digits != typed)
            password_->edit()->setText(digits);
        // Confirm and Abandon are brought up on the sixth digit, not on the first; an edit that
        // leaves fewer digits does not touch their visibility.
        if (digits.size() == kPasswordLength)
            redraw();
    });
    layout->addStretch(1);
    outer->addWidget(column, 1, Qt::AlignHCenter);
    // The placeholder must be in the field before redraw() compares against it, or both buttons
    // would start out visible.
    password_->setText(placeholder());
    redraw();
}

// The view can go while an operation is still running, and the mask is shared and not a member, so
// it is taken down here as well as in the callbacks.
TabMineView::~TabMineView() {
    BusyMask::dispose();
}

// Moves the given field into a new row beside a Copy button. The row starts without a parent and
// gets one when the caller adds it to a layout, so the result must not be dropped. The click
// handler reads the field at that moment, so it copies the id shown then, including one changed by
// a refresh.
QWidget* TabMineView::idRow(TextField* field, const QString& objectName) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    field->setParent(row);
    layout->addWidget(field, 1);
    auto* copy = new QPushButton(tr("Copy"), row);
    copy->setObjectName(objectName);
    copy->setIcon(IconProvider::icon(QStringLiteral("content_copy"), Theme::current().color(ColorRole::primary)));
    Theme::setButtonStyle(copy, ButtonStyle::text);
    layout->addWidget(copy, 0, Qt::AlignBottom);
    connect(copy, &QPushButton::clicked, this, [this, field] {
        DesktopServices::copyToClipboard(field->text());
        ui::Prompts::showSnackBar(this, tr("Copied to clipboard"));
    });
    return row;
}

// Copies the ids from the stored account into their fields and shows the two password buttons only
// while the field differs from the placeholder. It leaves the password text alone, so it can run
// during editing.
void TabMineView::redraw() {
    const AccountService::Account account = AccountService::account();
    uid_->setText(account.uid);
    primaryUid_->setText(account.primaryUid);
    const bool edited = password_->text() != placeholder();
    confirm_->setVisible(edited);
    abandon_->setVisible(edited);
}

// Accepts the untouched placeholder as well as six digits: "123456" passes, "123" gives "Input
// error" and an empty field gives "Required". Success passes an empty message to setError, which
// replaces an earlier one. Failure also moves the focus to the field.
bool TabMineView::validatePassword() {
    const QString text = password_->text();
    QString message;
    if (text.isEmpty())
        message = tr("Required");
    else if (text != placeholder() && !isSixDigits(text))
        message = tr("Input error");
    password_->setError(message);
    if (!message.isEmpty())
        password_->setFocus(Qt::OtherFocusReason);
    return message.isEmpty();
}

void TabMineView::resetPassword() {
    password_->setText(placeholder());
    redraw();
}

// Restores the placeholder at once and validates a second later, which replaces an error message
// left from the abandoned text. The visibility test keeps a hidden page from validating, and the
// timer's context object cancels the call if the view is destroyed first.
void TabMineView::abandonPassword() {
    resetPassword();
    QTimer::singleShot(kAbandonRevalidateMs, this, [this] {
        if (isVisible())
            validatePassword();
    });
}

// Sends the typed password once it validates. A non-zero rc is reported as an error text; with rc
// zero, the stored flag decides between the success message and the request to try later. The
// typed digits stay in the field after a failure, so the person can confirm again.
void TabMineView::changePassword() {
    if (!validatePassword())
        return;
    const QString newPassword = password_->text().trimmed();
    BusyMask::show(this);
    FutureResult::deliver(
        AccountService::changePasswordAsync(newPassword), this, [this](const AccountService::Outcome& outcome) {
            if (outcome.rc != 0) {
                ui::Prompts::showSnackBar(this, HttpDefs::errorString(outcome.rc));
            } else if (outcome.stored) {
                ui::Prompts::showSnackBar(this, tr("New password is set successfully"));
                // The new digits stay visible as bullets for half a second before the placeholder
                // replaces them. If the page has been hidden by then, the reset is skipped along
                // with the validation.
                QTimer::singleShot(kResetDelayMs, this, [this] {
                    if (!isVisible())
                        return;
                    resetPassword();
                    QTimer::singleShot(kRevalidateDelayMs, this, [this] { validatePassword(); });
                });
            } else {
                ui::Prompts::showSnackBar(this, tr("New password is not set successfully. Please try later."));
            }
            // Placed after the branches so that each outcome, failed or not, releases the screen.
            BusyMask::dispose();
        });
}

// Drops a half-typed password first, then asks the server. The id fields are redrawn only when the
// answer was stored; otherwise they keep their values and a message explains the failure.
void TabMineView::refreshAccount() {
    resetPassword();
    BusyMask::show(this);
    FutureResult::deliver(AccountService::refreshAccountAsync(), this, [this](const AccountService::Outcome& outcome) {
        if (outcome.rc != 0)
            ui::Prompts::showSnackBar(this, HttpDefs::errorString(outcome.rc));
        else if (outcome.stored)
            redraw(); // the synchronisation that follows runs behind the screen
        else
            ui::Prompts::showSnackBar(this, tr("Please try later."));
        BusyMask::dispose();
    });
}

void TabMineView::logOut() {
    // The token leaves the keyring first; the screen waits under the mask and cannot be clicked meanwhile.
    BusyMask::show(this);
    // The callback takes no outcome, so the way to the welcome page is the same however the logout
    // ended. The mask is removed before the navigation replaces the screens.
    FutureResult::deliver(AccountService::logoutAsync(), this, [this] {
        BusyMask::dispose();
        if (AppShell* app = AppShell::of(this))
            app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
    });
}

} // namespace orbit
