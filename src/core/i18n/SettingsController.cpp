/*
 * Keeps the chosen theme and language in one shared controller and carries a language change
 * through to Qt and ICU. initialize() reads the stored ids, maps them to enum values, creates the
 * controller and applies the language; until then getInstance() throws. The setters update the
 * value in memory, emit changed() and write the id to the preferences last. instanceMutex guards
 * the creation, lookup and removal of the controller, while theme and language are atomics that
 * are read without it.
 */
#include "core/i18n/SettingsController.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/i18n/LocaleFormat.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <mutex>
#include <stdexcept>

namespace orbit {

namespace {
std::mutex instanceMutex;
std::unique_ptr<SettingsController> theInstance;

const QString kTag = QStringLiteral("SettingsController");
const QString kThemeModeId = QStringLiteral("themeModeId");
const QString kLocaleId = QStringLiteral("localeId");
// The compiled translations of the orbit_translations library.
const QString kTranslationsPrefix = QStringLiteral(":/i18n");
} // namespace

SettingsController::SettingsController(ThemeMode mode, AppLocale locale) : themeMode_(mode), locale_(locale) {}

// The application keeps plain pointers to installed translators, so they are taken out before the
// members are destroyed. The static controller can outlive the application object, hence the
// check.
SettingsController::~SettingsController() {
    if (QCoreApplication::instance()) {
        if (appTranslator_)
            QCoreApplication::removeTranslator(appTranslator_.get());
        if (qtTranslator_)
            QCoreApplication::removeTranslator(qtTranslator_.get());
    }
}

void SettingsController::initialize() {
    std::lock_guard lock(instanceMutex);
    if (theInstance)
        return;
    SharedPrefs& prefs = SharedPrefs::instance();
    // A missing preference reads as 0, which matches no stored id and so falls to the defaults:
    // follow the system, and simplified Chinese below.
    const ThemeMode mode = themeModeFromId(prefs.getInt(kThemeModeId).value_or(0));
    const AppLocale locale = localeFromId(prefs.getInt(kLocaleId).value_or(0));
    // The constructor is private, so std::make_unique could not call it.
    theInstance.reset(new SettingsController(mode, locale));
    // Runs with instanceMutex held: nothing reached from applyLocale() may call getInstance() or
    // isInitialized(), which would lock the same non-recursive mutex again.
    theInstance->applyLocale();
}

// The lock covers the lookup only. The reference ends with reset(), so it must not be kept across
// that call.
SettingsController& SettingsController::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!theInstance)
        throw std::logic_error("Called ThemeController.initialze() first.");
    return *theInstance;
}

bool SettingsController::isInitialized() {
    std::lock_guard lock(instanceMutex);
    return theInstance != nullptr;
}

void SettingsController::reset() {
    std::lock_guard lock(instanceMutex);
    theInstance.reset();
}

void SettingsController::setThemeMode(ThemeMode mode) {
    if (mode == themeMode_.load())
        return;
    // Stored before the signal, so a directly connected slot that asks for themeMode() gets the
    // new one.
    themeMode_.store(mode);
    Q_EMIT changed();
    // A refused write is not reported: the choice still holds for this run.
    SharedPrefs::instance().setInt(kThemeModeId, themeModeId(mode));
}

QLocale SettingsController::locale() const {
    return qLocale(locale_.load());
}

QString SettingsController::localeName() const {
    return localeName(locale_.load());
}

void SettingsController::setLocale(AppLocale locale) {
    locale_.store(locale);
    // Comes before changed(), so views that rebuild on the signal already find the new
    // translations and formats.
    applyLocale();
    Q_EMIT changed();
    SharedPrefs::instance().setInt(kLocaleId, localeId(locale));
}

// Chooses by language and script, not by territory: a zh_TW locale carries the traditional script
// and gives TraditionalChinese, while fr_FR ends at SimplifiedChinese. The chosen value is then
// applied and saved by the other overload.
void SettingsController::setLocale(const QLocale& locale) {
    if (locale.language() == QLocale::English)
        setLocale(AppLocale::English);
    else if (locale.language() == QLocale::Chinese && locale.script() == QLocale::TraditionalHanScript)
        setLocale(AppLocale::TraditionalChinese);
    else
        setLocale(AppLocale::SimplifiedChinese);
}

QString SettingsController::getServerLanguageId() const {
    switch (locale_.load()) {
    case AppLocale::English:
        return QString();
    case AppLocale::TraditionalChinese:
        return QStringLiteral("zh-Hant-CN");
    case AppLocale::SimplifiedChinese:
        break;
    }
    return QStringLiteral("zh-Hans-CN");
}

// Sets the formatting locales first, since they need no application object, then replaces the
// translators.
void SettingsController::applyLocale() {
    const AppLocale locale = locale_.load();
    LocaleFormat::setDefaultLocale(localeName(locale));
    QLocale::setDefault(qLocale(locale));

    // Translators can only be installed on an existing application; without one they stay as they
    // are until the language is applied again.
    if (!QCoreApplication::instance())
        return;
    // The old translators go first on every switch, because English installs none and would
    // otherwise keep showing the previous language.
    if (appTranslator_)
        QCoreApplication::removeTranslator(appTranslator_.get());
    if (qtTranslator_)
        QCoreApplication::removeTranslator(qtTranslator_.get());
    appTranslator_.reset();
    qtTranslator_.reset();
    if (locale == AppLocale::English)
        return; // the source texts are English

    const QString name = localeName(locale);
    auto app = std::make_unique<QTranslator>();
    if (app->load(QStringLiteral("orbit_") + name, kTranslationsPrefix)) {
        // installTranslator() does not take ownership, so the member must keep the translator
        // alive while it is installed.
        QCoreApplication::installTranslator(app.get());
        appTranslator_ = std::move(app);
    } else {
        Log::e(kTag, QStringLiteral("applyLocale() - no translation for ") + name);
    }
    // Qt's own texts (standard buttons, context menus) where the system carries them.
    auto qt = std::make_unique<QTranslator>();
    // Qt names its own Chinese files by territory, not by script, so localeName() does not fit
    // here. A missing file is no error: Qt's texts then stay in English.
    const QString qtName =
        locale == AppLocale::TraditionalChinese ? QStringLiteral("qtbase_zh_TW") : QStringLiteral("qtbase_zh_CN");
    if (qt->load(qtName, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        qtTranslator_ = std::move(qt);
    }
}

SettingsController::ThemeMode SettingsController::themeModeFromId(qint64 id) {
    switch (id) {
    case 1:
        return ThemeMode::Light;
    case 2:
        return ThemeMode::Dark;
    default:
        return ThemeMode::System;
    }
}

// Inverse of themeModeFromId(): System is written as 3, which that method reads back through its
// default case. The switch has no default, so compiler warnings can point out a mode added later.
int SettingsController::themeModeId(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::Light:
        return 1;
    case ThemeMode::Dark:
        return 2;
    case ThemeMode::System:
        break;
    }
    return 3;
}

SettingsController::AppLocale SettingsController::localeFromId(qint64 id) {
    switch (id) {
    case 1:
        return AppLocale::English;
    case 3:
        return AppLocale::TraditionalChinese;
    default:
        return AppLocale::SimplifiedChinese;
    }
}

// These ids are stored in the preferences, so a changed number would turn a saved language into
// another one. They do not follow the enum's order: TraditionalChinese is 3 here.
int SettingsController::localeId(AppLocale locale) {
    switch (locale) {
    case AppLocale::English:
        return 1;
    case AppLocale::TraditionalChinese:
        return 3;
    case AppLocale::SimplifiedChinese:
        break;
    }
    return 2;
}

QString SettingsController::localeName(AppLocale locale) {
    switch (locale) {
    case AppLocale::English:
        return QStringLiteral("en");
    case AppLocale::TraditionalChinese:
        return QStringLiteral("zh_Hant");
    case AppLocale::SimplifiedChinese:
        break;
    }
    return QStringLiteral("zh_Hans");
}

// The script is given explicitly because setLocale(const QLocale&) tells the two Chinese variants
// apart by it; a locale made here maps back to the same AppLocale.
QLocale SettingsController::qLocale(AppLocale locale) {
    switch (locale) {
    case AppLocale::English:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case AppLocale::TraditionalChinese:
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    case AppLocale::SimplifiedChinese:
        break;
    }
    return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
}

} // namespace orbit
