/*
 * Maps the theme and language choices to small numbers in SharedPrefs and keeps the installed
 * translator in step with the language. Nothing is cached: each getter reads the stored number
 * again. The first use of instance() installs the saved language's texts, so the application
 * object must exist by then.
 */
#include "ui/shell/UiSettings.h"

#include "core/base/SharedPrefs.h"

#include <QCoreApplication>
#include <QTranslator>

namespace orbit {

namespace {
QTranslator*& translatorSlot() {
    static QTranslator* translator = nullptr;
    return translator;
}

void installTranslator(const QLocale& locale) {
    QTranslator*& slot = translatorSlot();
    // The old translator goes first, so switching from Chinese to English leaves no Chinese texts
    // behind.
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
        slot = nullptr;
    }
    // The source texts are English, so every language but Chinese runs without a translator.
    if (locale.language() != QLocale::Chinese)
        return;
    auto* translator = new QTranslator;
    const QString name = locale.script() == QLocale::TraditionalChineseScript ? QStringLiteral("orbit_zh_Hant")
                                                                              : QStringLiteral("orbit_zh_Hans");
    if (translator->load(name, QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(translator);
        slot = translator;
    } else {
        // A failed load leaves the slot null, and the interface shows its source texts.
        delete translator;
    }
}
} // namespace

UiSettings& UiSettings::instance() {
    static UiSettings* settings = new UiSettings;
    return *settings;
}

UiSettings::UiSettings() { installTranslator(locale()); }

UiSettings::ThemeMode UiSettings::themeMode() const {
    const qint64 id = SharedPrefs::instance().getInt(QStringLiteral("themeModeId")).value_or(3);
    // A missing or unknown number, such as 7, means following the system.
    return id == 1 ? ThemeMode::light : id == 2 ? ThemeMode::dark : ThemeMode::system;
}

void UiSettings::setThemeMode(ThemeMode mode) {
    if (mode == themeMode())
        return;
    SharedPrefs::instance().setInt(QStringLiteral("themeModeId"),
                                   mode == ThemeMode::light ? 1 : mode == ThemeMode::dark ? 2 : 3);
    Q_EMIT changed();
}

QLocale UiSettings::locale() const {
    const qint64 id = SharedPrefs::instance().getInt(QStringLiteral("localeId")).value_or(2);
    // Unlike the theme, a missing or unknown number here gives a definite choice, Simplified
    // Chinese.
    return id == 1 ? english() : id == 3 ? traditionalChinese() : simplifiedChinese();
}

void UiSettings::setLocale(const QLocale& locale) {
    const bool english = locale.language() != QLocale::Chinese;
    const bool hant = !english && locale.script() == QLocale::TraditionalChineseScript;
    // Any language but Chinese is stored as English: a French locale becomes 1 and reads back as
    // English.
    SharedPrefs::instance().setInt(QStringLiteral("localeId"), english ? 1 : hant ? 3 : 2);
    // The translator must be in place before changed() goes out, or listeners that rebuild would
    // fetch texts in the old language.
    installTranslator(this->locale());
    Q_EMIT changed();
}

QString UiSettings::serverLanguageId() const {
    const QLocale current = locale();
    if (current.language() != QLocale::Chinese)
        return QString();
    return current.script() == QLocale::TraditionalChineseScript ? QStringLiteral("zh-Hant-CN")
                                                                 : QStringLiteral("zh-Hans-CN");
}

} // namespace orbit
