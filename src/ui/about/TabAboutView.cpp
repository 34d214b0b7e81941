/*
 * Builds the About page once, from top to bottom, in its constructor: header, thanks, two lines of
 * text, a row of contact tiles, a divider, the terms buttons and the version line. After that only
 * signals drive it. A tile sends its value back to be copied and confirmed with a snack bar, the
 * terms buttons open their prompts, and the undrawn header button opens a dialog with the version
 * and the Qt release. The version text comes from one function, so the page and the dialog agree.
 */
#include "ui/about/TabAboutView.h"

#include "core/base/Version.h"
#include "core/i18n/SettingsController.h"
#include "ui/about/ContactEntry.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BusyMask.h"
#include "ui/common/PlainText.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/platform/DesktopServices.h"
#include "ui/shell/AppLinks.h"
#include "ui/shell/AppShell.h"
#include "ui/shell/TabHeader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orbit {

TabAboutView::TabAboutView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabAboutView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpace4);

    auto* header = new TabHeader(tr("About"), this);
    // Present but not drawn: the way to the toolkit's about dialog, for those who know it is there.
    hiddenAbout_ = new QToolButton;
    hiddenAbout_->setObjectName(QStringLiteral("hiddenAboutButton"));
    hiddenAbout_->setAccessibleName(tr("About"));
    // Not drawn, so not a Tab stop either: a keyboard user would land on nothing visible.
    hiddenAbout_->setFocusPolicy(Qt::NoFocus);
    // No tooltip and no hover background, so a pointer passing over the button does not give it
    // away.
    hiddenAbout_->setToolTip(QString());
    hiddenAbout_->setStyleSheet(QStringLiteral("QToolButton, QToolButton:hover { background: transparent; }"));
    connect(hiddenAbout_, &QToolButton::clicked, this, &TabAboutView::showAboutDialog);
    header->addTrailing(hiddenAbout_);
    layout->addWidget(header);

    auto* thanks = new QLabel(tr("Thanks for using Orbit On Desktop"), this);
    thanks->setObjectName(QStringLiteral("aboutThanks"));
    thanks->setWordWrap(true);
    Theme::setTextStyle(thanks, TextStyle::displayLarge);
    Theme::setTone(thanks, Tone::secondary);
    layout->addWidget(thanks);
    // Comes on top of the layout's own spacing, to set the thanks apart from the text below.
    layout->addSpacing(Theme::kSpace2);

    for (const QString& text : {tr("'Orbit On Desktop' is an auxiliary tool for 'Orbit To do' for iOS."),
                                tr("If you have any questions, please feel free to contact us.")}) {
        auto* line = PlainText::label(text, this);
        line->setWordWrap(true);
        Theme::setTextStyle(line, TextStyle::bodyLarge);
        layout->addWidget(line);
    }

    // Compares the language alone, so every Chinese locale counts, whatever its script or
    // territory. Of the contacts below, only the WeChat account depends on it.
    const bool chinese = SettingsController::getInstance().locale().language() == QLocale::Chinese;
    auto* contacts = new QHBoxLayout;
    contacts->setSpacing(Theme::kSpace3);
    const std::pair<QString, QString> entries[] = {
        {tr("WeChat official account"), AppLinks::wechatAccount(chinese)},
        {tr("XiaoHongShu official account"), AppLinks::xiaohongshuAccount()},
        {tr("QQ online service"), AppLinks::qqSupportNumber()},
        {tr("Email"), AppLinks::supportEmail()},
    };
    // The tiles appear in the order of the array, and the equal stretch factors let them share the
    // width of the row. A new contact needs only another pair in the array.
    for (const auto& [caption, value] : entries) {
        auto* entry = new ContactEntry(caption, value, this);
        // The value arrives with the signal, so the handler need not capture the loop's variables,
        // which are gone by the time a tile is clicked.
        connect(entry, &ContactEntry::activated, this, [this](const QString& copied) {
            DesktopServices::copyToClipboard(copied);
            ui::Prompts::showSnackBar(this, tr("Copied to clipboard"));
        });
        contacts->addWidget(entry, 1);
    }
    layout->addLayout(contacts);

    auto* divider = new QFrame(this);
    // Lets a style sheet paint the background of this otherwise empty frame.
    divider->setAttribute(Qt::WA_StyledBackground);
    Theme::setSurface(divider, Surface::divider);
    layout->addWidget(divider);

    auto* terms = new QHBoxLayout;
    terms->setSpacing(Theme::kSpace2);
    auto* service = new QPushButton(tr("Service Agreement"), this);
    service->setObjectName(QStringLiteral("serviceTermsButton"));
    auto* privacy = new QPushButton(tr("Privacy Policy"), this);
    privacy->setObjectName(QStringLiteral("privacyTermsButton"));
    for (QPushButton* button : {service, privacy}) {
        Theme::setButtonStyle(button, ButtonStyle::text);
        terms->addWidget(button);
    }
    terms->addStretch(1);
    // The flag selects the document: true for the service agreement, false for the privacy policy.
    connect(service, &QPushButton::clicked, this, [this] { ui::Prompts::showTerms(this, true); });
    connect(privacy, &QPushButton::clicked, this, [this] { ui::Prompts::showTerms(this, false); });
    layout->addLayout(terms);
    // Takes up the spare height, which keeps the version line at the bottom of the page.
    layout->addStretch(1);

    version_ = new QLabel(versionText(), this);
    version_->setObjectName(QStringLiteral("aboutVersion"));
    version_->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(version_, TextStyle::bodySmall);
    Theme::setTone(version_, Tone::secondary);
    layout->addWidget(version_);
}

// Takes down the busy mask with the page, so that it cannot go on blocking the window once the
// view is gone.
TabAboutView::~TabAboutView() {
    BusyMask::dispose();
}

// Joins version and build number with a plus sign: 1.2 and 345 give "Version 1.2+345". The blank
// after "Version" is part of the translated string, so a translation has to carry its own
// separator.
QString TabAboutView::versionText() {
    return tr("Version ") + QString::fromLatin1(version::kVersion) + QLatin1Char('+') +
           QString::fromLatin1(version::kBuildNumber);
}

// qVersion() reports the Qt library loaded at run time, which can differ from the one the program
// was compiled against.
void TabAboutView::showAboutDialog() {
    auto* alert =
        new AlertDialog(this, AppShell::title(),
                        versionText() + QStringLiteral("\n") + tr("Built with Qt %1").arg(QLatin1String(qVersion())));
    alert->setObjectName(QStringLiteral("aboutDialog"));
    alert->addAction(tr("Close"), {}, true, QStringLiteral("aboutClose"));
    alert->present();
}

} // namespace orbit
