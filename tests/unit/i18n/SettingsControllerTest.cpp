/*
 * Follows the theme and language choices from the stored preferences to their effects: the
 * controller's values, the default locale of LocaleFormat, the changed signal and the translated
 * texts. Each test builds a TestHome first, and initialize must run before getInstance. Calling
 * home.restart and then initialize stands for a new start of the program, so values read after it
 * come from storage. The setters are checked for what they write as well as for what they
 * announce.
 */
#include "core/i18n/SettingsController.h"
#include "core/base/SharedPrefs.h"
#include "core/i18n/LocaleFormat.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

using orbit::LocaleFormat;
using orbit::SettingsController;
using orbit::SharedPrefs;
using orbit::test::TestHome;
using Mode = SettingsController::ThemeMode;
using Lang = SettingsController::AppLocale;

namespace {

// Replaces the whole preferences file. The QFile closes when it goes out of scope, so the text is
// written out before the caller restarts. A failed open ends only this helper, not the calling
// test.
void writePrefs(const TestHome& home, const QByteArray& body) {
    QFile file(home.file("orbit_prefs.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\n" + body);
}

// Without a matching translation Qt returns the source text itself, so an English result can mean
// that no translator is installed.
QString translated(const char* context, const char* text) {
    return QCoreApplication::translate(context, text);
}

// Counts the notifications of one controller.
struct ChangeCounter {
    explicit ChangeCounter(SettingsController& settings) {
        // The lambda holds this and the connection has no receiver object to end it. The counter
        // must therefore stay at its address for as long as the controller may emit.
        QObject::connect(&settings, &SettingsController::changed, [this] { ++value; });
    }
    int count() const { return value; }
    int value = 0;
};

} // namespace

TEST(SettingsController, refusesUseBeforeInitialize) {
    TestHome home;
    try {
        SettingsController::getInstance();
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        // The text is compared character for character, so the message and this test have to
        // change together.
        EXPECT_STREQ(error.what(), "Called ThemeController.initialze() first.");
    }
}

TEST(SettingsController, loadsTheStoredChoices) {
    struct Case {
        QByteArray prefs;
        Mode mode;
        Lang locale;
        const char* name;
    };
    // Stored ids count from 1: light, dark, system for the theme, and English, simplified,
    // traditional for the language. A missing key, 0, a number out of range or a word falls back
    // to System and simplified Chinese; each of the two keys is judged by itself.
    const Case cases[] = {
        {"", Mode::System, Lang::SimplifiedChinese, "zh_Hans"},
        {"themeModeId=1\nlocaleId=1\n", Mode::Light, Lang::English, "en"},
        {"themeModeId=2\nlocaleId=2\n", Mode::Dark, Lang::SimplifiedChinese, "zh_Hans"},
        {"themeModeId=3\nlocaleId=3\n", Mode::System, Lang::TraditionalChinese, "zh_Hant"},
        {"themeModeId=0\nlocaleId=0\n", Mode::System, Lang::SimplifiedChinese, "zh_Hans"},
        {"themeModeId=9\nlocaleId=-1\n", Mode::System, Lang::SimplifiedChinese, "zh_Hans"},
        {"themeModeId=dark\nlocaleId=en\n", Mode::System, Lang::SimplifiedChinese, "zh_Hans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs.toStdString());
        TestHome home;
        writePrefs(home, c.prefs);
        // The restart comes after the file is written and before initialize, so that the
        // controller loads the new content.
        home.restart();
        SettingsController::initialize();
        const SettingsController& settings = SettingsController::getInstance();
        EXPECT_EQ(settings.themeMode(), c.mode);
        EXPECT_EQ(settings.appLocale(), c.locale);
        EXPECT_EQ(settings.localeName(), c.name);
        // initialize also passes the language on to LocaleFormat; no setter has been called here.
        EXPECT_EQ(LocaleFormat::defaultLocale(), c.name);
    }
}

TEST(SettingsController, themeChangesAreAnnouncedAndStored) {
    TestHome home;
    SettingsController::initialize();
    SettingsController& settings = SettingsController::getInstance();
    ChangeCounter changed(settings);

    // The current mode again: nothing announced, nothing written.
    settings.setThemeMode(Mode::System);
    EXPECT_EQ(changed.count(), 0);
    // This also shows that initialize does not write the defaults it falls back to.
    EXPECT_FALSE(SharedPrefs::instance().contains("themeModeId"));

    // Each step differs from the mode before it, starting from System, so each must announce
    // exactly once. The last returns to System, which makes the call after the loop a repeat.
    const std::pair<Mode, qint64> steps[] = {{Mode::Dark, 2}, {Mode::Light, 1}, {Mode::System, 3}};
    int expectedSignals = 0;
    for (const auto& [mode, id] : steps) {
        settings.setThemeMode(mode);
        EXPECT_EQ(changed.count(), ++expectedSignals);
        EXPECT_EQ(settings.themeMode(), mode);
        EXPECT_EQ(SharedPrefs::instance().getInt("themeModeId"), id);
    }
    settings.setThemeMode(Mode::System);
    EXPECT_EQ(changed.count(), expectedSignals);

    // Stored 3 reads back as follow-the-system, and Dark survives a restart.
    settings.setThemeMode(Mode::Dark);
    home.restart();
    SettingsController::initialize();
    // The controller is fetched again because settings refers to the one from before the restart.
    EXPECT_EQ(SettingsController::getInstance().themeMode(), Mode::Dark);
}

TEST(SettingsController, localeChangesAlwaysAnnounceAndStore) {
    TestHome home;
    SettingsController::initialize();
    SettingsController& settings = SettingsController::getInstance();
    ChangeCounter changed(settings);

    // The current language again still rebuilds and writes.
    settings.setLocale(Lang::SimplifiedChinese);
    // setLocale has no shortcut for an unchanged value, unlike setThemeMode.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(SharedPrefs::instance().getInt("localeId"), 2);

    struct Step {
        Lang locale;
        qint64 id;
        const char* name;
        const char* serverId;
    };
    // The server id is a separate spelling: zh_Hant here is zh-Hant-CN there, and English is sent
    // as an empty text. The list ends on traditional Chinese because simplified is the fallback;
    // after the restart it could not be told apart from a lost setting.
    const Step steps[] = {
        {Lang::English, 1, "en", ""},
        {Lang::TraditionalChinese, 3, "zh_Hant", "zh-Hant-CN"},
        {Lang::SimplifiedChinese, 2, "zh_Hans", "zh-Hans-CN"},
        {Lang::TraditionalChinese, 3, "zh_Hant", "zh-Hant-CN"},
    };
    // Starts at 1 because the repeated language above has already been announced once.
    int expectedSignals = 1;
    for (const Step& s : steps) {
        settings.setLocale(s.locale);
        EXPECT_EQ(changed.count(), ++expectedSignals);
        EXPECT_EQ(SharedPrefs::instance().getInt("localeId"), s.id);
        EXPECT_EQ(settings.localeName(), s.name);
        EXPECT_EQ(LocaleFormat::defaultLocale(), s.name);
        EXPECT_EQ(settings.getServerLanguageId(), s.serverId);
    }
    home.restart();
    SettingsController::initialize();
    EXPECT_EQ(SettingsController::getInstance().appLocale(), Lang::TraditionalChinese);
}

TEST(SettingsController, systemLocalesMapToTheThreeLanguages) {
    TestHome home;
    SettingsController::initialize();
    SettingsController& settings = SettingsController::getInstance();
    // zh_TW and zh_CN name only a region, while zh_Hant_HK and zh_Hans_SG name the script too;
    // both forms must reach the right script.
    const std::pair<QLocale, Lang> cases[] = {
        {QLocale("en_GB"), Lang::English},
        {QLocale("zh_TW"), Lang::TraditionalChinese},
        {QLocale("zh_Hant_HK"), Lang::TraditionalChinese},
        {QLocale("zh_CN"), Lang::SimplifiedChinese},
        {QLocale("zh_Hans_SG"), Lang::SimplifiedChinese},
        // The interface has no other language; the choice then stays simplified Chinese, as the
        // stored id (2) would give after a restart anyway.
        {QLocale("fr_FR"), Lang::SimplifiedChinese},
    };
    for (const auto& [locale, expected] : cases) {
        settings.setLocale(locale);
        EXPECT_EQ(settings.appLocale(), expected) << locale.name().toStdString();
        // What is stored is the id of the mapped language, not the system locale: en_GB is saved
        // as 1, like plain English.
        EXPECT_EQ(SharedPrefs::instance().getInt("localeId"), SettingsController::localeId(expected));
    }
}

TEST(SettingsController, installsTheTranslationBeforeAnnouncing) {
    TestHome home;
    SettingsController::initialize();
    SettingsController& settings = SettingsController::getInstance();
    // What a rebuilding screen sees when it handles the notification.
    QString seen;
    // The lambda runs inside the emission, so seen keeps the text as it was at that moment. If the
    // signal came before the translator was changed, it would hold the text of the previous
    // language.
    QObject::connect(&settings, &SettingsController::changed,
                     [&seen] { seen = translated("orbit::RootWindow", "The data file cannot be opened."); });

    // Each language differs from the one before, beginning with the default simplified Chinese, so
    // a translator left in place gives a wrong text.
    const std::pair<Lang, const char*> cases[] = {
        {Lang::TraditionalChinese, "無法開啟資料檔案。"},
        {Lang::English, "The data file cannot be opened."},
        {Lang::SimplifiedChinese, "无法打开数据文件。"},
    };
    for (const auto& [locale, expected] : cases) {
        settings.setLocale(locale);
        EXPECT_EQ(seen, QString::fromUtf8(expected));
        EXPECT_EQ(translated("orbit::RootWindow", "Orbit On Desktop"),
                  locale == Lang::English ? "Orbit On Desktop" : QString::fromUtf8("Orbit桌面版"));
    }
    // Dropping the controller removes its translators.
    SettingsController::reset();
    // The last language was simplified Chinese, so getting the source text back proves that its
    // translator is gone.
    EXPECT_EQ(translated("orbit::RootWindow", "The data file cannot be opened."), "The data file cannot be opened.");
}
