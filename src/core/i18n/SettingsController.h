#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QTranslator;

namespace orbit {

// The user's theme and interface language: loaded from the preferences at start-up, persisted on
// change, and announced through changed() so the root view rebuilds. Keeps the Qt translators and
// the default locale of the date and number formatting in step with the language.
class SettingsController : public QObject {
    Q_OBJECT
public:
    enum class ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)
    enum class AppLocale { English, SimplifiedChinese, TraditionalChinese };
    Q_ENUM(AppLocale)

    // Reads themeModeId and localeId (SharedPrefs must be initialised), installs the translator
    // and sets the formatting locale. A second call keeps the existing controller.
    static void initialize();
    // Throws std::logic_error "Called ThemeController.initialze() first." before initialize().
    static SettingsController& getInstance();
    static bool isInitialized();
    // Drops the controller and its translators (tests, before a new preferences folder).
    static void reset();

    ~SettingsController() override;

    ThemeMode themeMode() const { return themeMode_.load(); }
    // The same mode again changes, announces and writes nothing.
    void setThemeMode(ThemeMode mode);

    AppLocale appLocale() const { return locale_.load(); }
    // en, zh_Hans or zh_Hant as a QLocale (language and script).
    QLocale locale() const;
    // "en", "zh_Hans" or "zh_Hant": the form the formatting facility is given.
    QString localeName() const;
    // Always applies, announces and writes, also when the language is unchanged.
    void setLocale(AppLocale locale);
    // English for an English locale, traditional Chinese for Chinese in the Hant script, simplified
    // Chinese for anything else (the only other language the interface has).
    void setLocale(const QLocale& locale);

    // The language id the server's localised answers expect: "" for English, "zh-Hans-CN" or
    // "zh-Hant-CN" for Chinese. Safe from any thread.
    QString getServerLanguageId() const;

    // Stored values: themeModeId 1 light, 2 dark, 3 (or anything else) follow the system;
    // localeId 1 English, 3 traditional Chinese, 2 (or anything else) simplified Chinese.
    static ThemeMode themeModeFromId(qint64 id);
    static int themeModeId(ThemeMode mode);
    static AppLocale localeFromId(qint64 id);
    static int localeId(AppLocale locale);
    static QString localeName(AppLocale locale);
    static QLocale qLocale(AppLocale locale);

Q_SIGNALS:
    void changed();

private:
    SettingsController(ThemeMode mode, AppLocale locale);
    void applyLocale();

    std::atomic<ThemeMode> themeMode_;
    std::atomic<AppLocale> locale_;
    std::unique_ptr<QTranslator> appTranslator_;
    std::unique_ptr<QTranslator> qtTranslator_;
};

} // namespace orbit
