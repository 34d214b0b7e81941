/*
 * Builds the whole screen as one centred column in the constructor and then only reacts to clicks.
 * The agreement box gates the login: onMail() either bounces the agreement row or opens the email
 * dialog, whose success callback pushes the main view. The box's state lives in AccountService and
 * the language in SettingsController, so a rebuilt screen comes up with the same choices. Colours
 * and texts are fetched once, while building.
 */
#include "ui/welcome/WelcomeView.h"

#include "core/i18n/SettingsController.h"
#include "core/sync/AccountService.h"
#include "ui/account/EmailLoginDialog.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Prompts.h"
#include "ui/common/ScaleEffect.h"
#include "ui/common/Theme.h"
#include "ui/platform/DesktopServices.h"
#include "ui/shell/AppLinks.h"
#include "ui/shell/AppShell.h"
#include "ui/welcome/OrbitLogo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orbit {

namespace {
// At 192 the logo's drawing scale is 192 × 0.75 / 144 = 1, so its mark is painted at its design
// size.
constexpr int kLogoDiameter = 192;
constexpr int kMailButtonSize = 60;
} // namespace

WelcomeView::WelcomeView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("welcomeView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which keeps the column in
    // the middle.
    layout->addStretch(1);

    layout->addWidget(new OrbitLogo(kLogoDiameter, this), 0, Qt::AlignHCenter);
    layout->addSpacing(Theme::kSpace4);
    auto* title = new QLabel(tr("Orbit On Desktop"), this);
    title->setObjectName(QStringLiteral("welcomeTitle"));
    title->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(title, TextStyle::displayLarge);
    Theme::setTone(title, Tone::brand);
    layout->addWidget(title);
    layout->addSpacing(Theme::kSpace6);

    const Theme& theme = Theme::current();
    mailButton_ = new QToolButton(this);
    mailButton_->setObjectName(QStringLiteral("mailButton"));
    mailButton_->setToolTip(tr("Login with email"));
    mailButton_->setAccessibleName(tr("Login with email"));
    // The icon is tinted with the surface colour to stand out on the disc. The tint is fixed in
    // the icon, so another theme needs a new one.
    mailButton_->setIcon(IconProvider::icon(QStringLiteral("mail"), theme.color(ColorRole::surface)));
    mailButton_->setIconSize(QSize(Theme::kIconSize + 4, Theme::kIconSize + 4));
    mailButton_->setFixedSize(kMailButtonSize, kMailButtonSize);
    mailButton_->setCursor(Qt::PointingHandCursor);
    Theme::setIconButtonStyle(mailButton_, IconButtonStyle::disc);
    connect(mailButton_, &QToolButton::clicked, this, &WelcomeView::onMail);
    layout->addWidget(mailButton_, 0, Qt::AlignHCenter);
    layout->addSpacing(Theme::kSpace3);

    auto* methods = new QPushButton(tr("Can't find the login method you want?"), this);
    methods->setObjectName(QStringLiteral("loginMethodsLink"));
    Theme::setButtonStyle(methods, ButtonStyle::link);
    connect(methods, &QPushButton::clicked, this,
            [] { DesktopServices::openUrl(QUrl(AppLinks::loginMethodsArticle())); });
    layout->addWidget(methods, 0, Qt::AlignHCenter);
    layout->addSpacing(Theme::kSpace6);

    // The box sits in a row widget of its own so that the scale effect has one target and leaves
    // the rest of the column still.
    agreementRow_ = new QWidget(this);
    auto* agreementLayout = new QHBoxLayout(agreementRow_);
    agreementLayout->setContentsMargins(0, 0, 0, 0);
    agreement_ = new QCheckBox(tr("I have read and accept the following agreement."), agreementRow_);
    agreement_->setObjectName(QStringLiteral("agreementCheck"));
    // The saved state is set before the signal is connected, so showing it does not write it back.
    agreement_->setChecked(AccountService::isTermsAgreed());
    connect(agreement_, &QCheckBox::toggled, this, [](bool checked) { AccountService::setTermsAgreed(checked); });
    agreementLayout->addWidget(agreement_);
    agreementScale_ = new ScaleEffect(agreementRow_);
    // The row takes ownership of the effect; a widget holds one graphics effect at a time, and
    // setting another would delete this one while the animation still refers to it.
    agreementRow_->setGraphicsEffect(agreementScale_);
    // The property is found by name at run time, so renaming it in ScaleEffect would stop the
    // bounce without a compile error.
    bounce_ = new QPropertyAnimation(agreementScale_, "scale", this);
    bounce_->setDuration(kBounceMs);
    bounce_->setStartValue(kBounceStart);
    // The row grows from 0.8 back to its natural size over 2500 ms, so a finished bounce leaves no
    // scaling behind.
    bounce_->setEndValue(1.0);
    bounce_->setEasingCurve(QEasingCurve::InOutBounce);
    layout->addWidget(agreementRow_, 0, Qt::AlignHCenter);
    layout->addSpacing(Theme::kSpace1);

    auto* terms = new QHBoxLayout;
    terms->setSpacing(Theme::kSpace2);
    terms->addStretch(1);
    auto* service = new QPushButton(tr("Service Agreement"), this);
    service->setObjectName(QStringLiteral("serviceTermsButton"));
    auto* privacy = new QPushButton(tr("Privacy Policy"), this);
    privacy->setObjectName(QStringLiteral("privacyTermsButton"));
    for (QPushButton* button : {service, privacy}) {
        Theme::setButtonStyle(button, ButtonStyle::text);
        terms->addWidget(button);
    }
    terms->addStretch(1);
    // The flag picks the text: true for the service agreement, false for the privacy policy.
    connect(service, &QPushButton::clicked, this, [this] { ui::Prompts::showTerms(this, true); });
    connect(privacy, &QPushButton::clicked, this, [this] { ui::Prompts::showTerms(this, false); });
    layout->addLayout(terms);
    layout->addSpacing(Theme::kSpace6);

    auto* languages = new QHBoxLayout;
    languages->setSpacing(Theme::kSpace2);
    languages->addStretch(1);
    // Each language is named in its own script and not translated, so it can be read whatever
    // language is active.
    languages->addWidget(
        languageButton(QStringLiteral("English"), SettingsController::qLocale(SettingsController::AppLocale::English)));
    languages->addWidget(languageButton(QStringLiteral("简体中文"),
                                        SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese)));
    languages->addWidget(languageButton(
        QStringLiteral("繁體中文"), SettingsController::qLocale(SettingsController::AppLocale::TraditionalChinese)));
    languages->addStretch(1);
    layout->addLayout(languages);
    layout->addStretch(1);
}

QPushButton* WelcomeView::languageButton(const QString& text, const QLocale& locale) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("language_") + locale.name());
    Theme::setButtonStyle(button, ButtonStyle::outlined);
    const QLocale current = SettingsController::getInstance().locale();
    // Language and script decide the match, not the territory: the two Chinese choices differ by
    // script, and a current locale from another territory still marks its button.
    if (current.language() == locale.language() && current.script() == locale.script())
        Theme::setButtonStyle(button, ButtonStyle::filled);
    // The locale is captured by value, because the reference passed in may be gone by the time of
    // the click. The fill is not updated here; it is worked out only when a button is built.
    connect(button, &QPushButton::clicked, this, [locale] { SettingsController::getInstance().setLocale(locale); });
    return button;
}

bool WelcomeView::isBouncing() const {
    return bounce_->state() == QAbstractAnimation::Running;
}
qreal WelcomeView::agreementScale() const {
    return agreementScale_->scale();
}

void WelcomeView::onMail() {
    // Without consent no dialog opens; the bounce points to the box that has to be ticked first.
    if (!agreement_->isChecked()) {
        bounceAgreement();
        return;
    }
    // The dialog belongs to the window and outlives this screen when a theme or language change rebuilds
    // it; the application that takes the user on does not.
    QPointer<AppShell> app(AppShell::of(this));
    auto* dialog = new EmailLoginDialog(this, [app](ResultType result) {
        // Any other result leaves the user on this screen. The name must match the route in
        // ScreenTable.
        if (result == ResultType::loggedIn && app)
            app->pushNamed(QStringLiteral("/MainView"));
    });
    dialog->present();
}

void WelcomeView::bounceAgreement() {
    // Starting a running animation does nothing, so it is stopped first; a second click halfway
    // through then begins again from 0.8.
    bounce_->stop();
    agreementScale_->setScale(kBounceStart);
    bounce_->start();
}

} // namespace orbit
