/*
 * Fixes the exact text that HttpDefs produces: the request addresses with their parameter order,
 * the encoding of values, and the error messages in English and Chinese. The functions are
 * compared with literal strings and need no server; only the translated messages depend on shared
 * state, the translator installed in the application.
 */
#include "core/sync/HttpDefs.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace orbit;

// The builders insert values untouched, as the bare @ in the first case shows, so a caller has to
// encode beforehand whatever could break the query. Empty values keep their parameter, as in user=
// and locale=.
TEST(HttpDefsTest, AddressesCarryTheirValuesAsGiven) {
    EXPECT_EQ(HttpDefs::urlLogin(QStringLiteral("a@b.c"), QStringLiteral("123456")),
              QStringLiteral("/user/login?uid=a@b.c&pwd=123456"));
    EXPECT_EQ(HttpDefs::urlSignup(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("1234")),
              QStringLiteral("/user/signup?uid=u&pwd=p&authCode=1234&user=&appStore=app"));
    EXPECT_EQ(HttpDefs::urlGetAuthCode(QStringLiteral("u"), QStringLiteral("zh-Hans-CN")),
              QStringLiteral("/auth/getAuthCode?uid=u&type=0&action=1&locale=zh-Hans-CN"));
    EXPECT_EQ(HttpDefs::urlResetPassword(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("c")),
              QStringLiteral("/user/resetPwd?uid=u&pwd=p&authCode=c"));
    EXPECT_EQ(HttpDefs::urlGetUserInfo(QStringLiteral("u"), QStringLiteral("t")),
              QStringLiteral("/user/getAccountInfo?uid=u&token=t"));
    EXPECT_EQ(
        HttpDefs::urlChangeUserInfo(QStringLiteral("u"), QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("p")),
        QStringLiteral("/user/changeInfo?uid=u&token=t&userName=n&pwd=p"));
    EXPECT_EQ(HttpDefs::urlUnregister(QStringLiteral("u"), QStringLiteral("t")),
              QStringLiteral("/user/unregister?uid=u&token=t"));
    EXPECT_EQ(HttpDefs::urlPushDataChange(QStringLiteral("u"), QStringLiteral("t")),
              QStringLiteral("/syncData/pushDataChange?uid=u&token=t"));
    EXPECT_EQ(HttpDefs::urlPullDataChange(QStringLiteral("u"), QStringLiteral("t")),
              QStringLiteral("/syncData/pullDataChange?uid=u&token=t"));
    EXPECT_EQ(HttpDefs::urlGetLatestVersion(), QStringLiteral("/software/getLatestVersion?appStore=windows"));
    EXPECT_EQ(HttpDefs::urlGetServiceTerms(QString()),
              QStringLiteral("/software/getServiceTerms?locale=&channel=apple"));
    EXPECT_EQ(HttpDefs::urlGetPrivacyTerms(QStringLiteral("zh-Hant-CN")),
              QStringLiteral("/software/getPrivacyTerms?locale=zh-Hant-CN&channel=apple"));
}

TEST(HttpDefsTest, StoredValuesAreDecodedThenEncodedAsOneComponent) {
    // Decoding gives u+1 and encoding gives u%2B1 again. Without the decoding step the percent
    // sign itself would be encoded, giving u%252B1.
    EXPECT_EQ(HttpDefs::encodeStored(QStringLiteral("u%2B1")), QStringLiteral("u%2B1"));
    EXPECT_EQ(HttpDefs::encodeStored(QStringLiteral("a&b=c")), QStringLiteral("a%26b%3Dc"));
    EXPECT_EQ(HttpDefs::encodeStored(QStringLiteral("plain-Token_1.x~")), QStringLiteral("plain-Token_1.x~"));
    // encode() takes the text as it is; a space becomes %20 and a real plus sign %2B, so the two
    // cannot be confused.
    EXPECT_EQ(HttpDefs::encode(QStringLiteral("a b+c@d")), QStringLiteral("a%20b%2Bc%40d"));
}

TEST(HttpDefsTest, ErrorStringsInEveryLanguage) {
    // No translator is installed yet, so these are the source texts; the spaces around some of
    // them are part of the string.
    EXPECT_EQ(HttpDefs::errorString(0), QStringLiteral(" Operation successful "));
    EXPECT_EQ(HttpDefs::errorString(5), QStringLiteral(" Invalid password "));
    // The codes HttpClient gives for a failed POST and a failed GET share one message.
    EXPECT_EQ(HttpDefs::errorString(-1000), HttpDefs::errorString(-9));
    EXPECT_EQ(HttpDefs::errorString(-1001), QStringLiteral("Data synchronization is in progress."));
    EXPECT_EQ(HttpDefs::errorString(99), QStringLiteral("Unknown error (code 99)."));

    struct Case {
        const char* file;
        int rc;
        const char* text;
    };
    const Case cases[] = {
        {"orbit_zh_Hans", 1, "密码无效"},
        {"orbit_zh_Hans", 5, "密码口令无效"},
        {"orbit_zh_Hans", -1000, "通信故障。请稍后重试。"},
        {"orbit_zh_Hant", 4, "權杖無效"},
        {"orbit_zh_Hant", 5, "密碼口令無效"},
        {"orbit_zh_Hant", -1001, "數據同步正在進行中"},
        {"orbit_zh_Hant", 10, "用戶未註冊"},
    };
    for (const Case& c : cases) {
        // One translator per case, loaded from the built-in resources and removed at the end of
        // the round, so no language carries over into the next case or a later test.
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromLatin1(c.file), QStringLiteral(":/i18n"))) << c.file;
        QCoreApplication::installTranslator(&translator);
        EXPECT_EQ(HttpDefs::errorString(c.rc), QString::fromUtf8(c.text)) << c.file << " " << c.rc;
        QCoreApplication::removeTranslator(&translator);
    }
}
