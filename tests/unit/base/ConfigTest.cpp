/*
 * Checks how an account answer in JSON ends up in the preferences and what a logout takes away
 * again. The tests build an answer from fullAnswer(), alter single members, pass it to
 * Config::handleAccountData() and then read SharedPrefs and the log. They pin down the order of
 * the writes as well: a member of the wrong type ends the store at that point, and what was
 * written before it stays. Each case creates its own TestHome before touching the preferences,
 * because both they and the log are shared state.
 */
#include "core/base/Config.h"
#include "core/base/SharedPrefs.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using orbit::Config;
using orbit::SharedPrefs;
using orbit::test::TestHome;
using JsonValue = nlohmann::ordered_json;

namespace {

// Leaves out IsSignup, so that each test decides whether the member exists. All values differ,
// which exposes a value stored under the wrong key.
JsonValue fullAnswer() {
    return JsonValue{{"Uid", "u-1"},       {"PrimaryUid", "a@b.c"}, {"LoginToken", "tok-1"}, {"UserName", "Ann"},
                     {"Channel", "email"}, {"Avatar", "av.png"},    {"AppUid", "app-1"}};
}

// Matches level, tag and message start together, so errors logged elsewhere do not count.
int configErrorLines(const TestHome& home) {
    return int(home.logText().count(" (E) Config : handleAccountData() - error => "));
}

} // namespace

TEST(Config, handleAccountDataStoresTheAnswer) {
    struct Case {
        const char* name;
        JsonValue signup; // null: member absent
        bool isNewUser;
    };
    // Only the exact value 1 marks a new user; 2 gives false just like 0 or an absent member.
    const Case cases[] = {
        {"absent", nullptr, false},
        {"one", 1, true},
        {"zero", 0, false},
        {"two", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home;
        JsonValue answer = fullAnswer();
        // A null in the table means "do not add the member", which is different from sending an
        // explicit null.
        if (!c.signup.is_null())
            answer["IsSignup"] = c.signup;
        const auto result = Config::handleAccountData(answer);
        EXPECT_EQ(result.isNewUser, c.isNewUser);
        EXPECT_TRUE(result.ok);
        const SharedPrefs& prefs = SharedPrefs::instance();
        EXPECT_EQ(prefs.getUid(), "u-1");
        EXPECT_EQ(prefs.getPrimaryUid(), "a@b.c");
        EXPECT_EQ(prefs.getLoginToken(), "tok-1");
        EXPECT_EQ(prefs.getUserName(), "Ann");
        EXPECT_EQ(prefs.getString("Channel"), "email");
        EXPECT_EQ(prefs.getString("Avatar"), "av.png");
        EXPECT_EQ(prefs.getString("AppUid"), "app-1");
        EXPECT_TRUE(Config::isLoggedIn());
        EXPECT_EQ(configErrorLines(home), 0);
    }
}

TEST(Config, absentOrNullMembersAreStoredEmpty) {
    TestHome home;
    // Fills every field first. Without these old values, the empty strings below could not be told
    // from fields that were never written.
    ASSERT_TRUE(Config::handleAccountData(fullAnswer()).ok);
    const auto result =
        Config::handleAccountData(JsonValue{{"Uid", "u-2"}, {"LoginToken", "tok-2"}, {"Avatar", nullptr}});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(SharedPrefs::instance().getUid(), "u-2");
    EXPECT_EQ(SharedPrefs::instance().getPrimaryUid(), "");
    EXPECT_EQ(SharedPrefs::instance().getUserName(), "");
    EXPECT_EQ(SharedPrefs::instance().getString("Avatar"), "");
    EXPECT_EQ(SharedPrefs::instance().getString("AppUid"), "");
}

TEST(Config, mistypedMemberStopsTheStoreThere) {
    struct Case {
        const char* member;
        JsonValue value;
        // Members written before the failing one keep the new answer's values.
        QString uid, token, userName, avatar;
        const char* error;
    };
    // The expected columns trace the order of the work. A bad Uid or IsSignup leaves all old
    // values, so both are checked before the first write. A bad UserName comes after uid and token
    // are stored ("u-1", "tok-1") but keeps "Old", and a bad Avatar also lets "Ann" through. The
    // number 1.0 is refused because JSON for Modern C++ holds it as a float, not an integer.
    const Case cases[] = {
        {"Uid", 12345, "old-uid", "old-tok", "Old", "old.png", "type 'int' is not a subtype of type 'String?'"},
        {"IsSignup", "1", "old-uid", "old-tok", "Old", "old.png", "type 'String' is not a subtype of type 'int?'"},
        {"IsSignup", 1.0, "old-uid", "old-tok", "Old", "old.png", "type 'double' is not a subtype of type 'int?'"},
        {"UserName", JsonValue::array(), "u-1", "tok-1", "Old", "old.png",
         "type 'List<dynamic>' is not a subtype of type 'String?'"},
        {"Avatar", true, "u-1", "tok-1", "Ann", "old.png", "type 'bool' is not a subtype of type 'String?'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        TestHome home;
        SharedPrefs& prefs = SharedPrefs::instance();
        // Distinct old values show whether a field was kept, replaced or emptied.
        prefs.setUid("old-uid");
        prefs.setLoginToken("old-tok");
        prefs.setUserName("Old");
        prefs.setAvatar("old.png");
        JsonValue answer = fullAnswer();
        // Replaces the member if the answer has it and adds it otherwise, as with IsSignup.
        answer[c.member] = c.value;
        const auto result = Config::handleAccountData(answer);
        EXPECT_FALSE(result.isNewUser);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(prefs.getUid(), c.uid);
        EXPECT_EQ(prefs.getLoginToken(), c.token);
        EXPECT_EQ(prefs.getUserName(), c.userName);
        EXPECT_EQ(prefs.getString("Avatar"), c.avatar);
        EXPECT_EQ(configErrorLines(home), 1);
        EXPECT_TRUE(home.logText().contains(QStringLiteral("handleAccountData() - error => ") + c.error))
            << home.logText().toStdString();
    }
}

TEST(Config, logoutEndsTheLoginButKeepsTheAccount) {
    TestHome home;
    ASSERT_TRUE(Config::handleAccountData(fullAnswer()).ok);
    SharedPrefs& prefs = SharedPrefs::instance();
    // These three settings do not come from the account answer; logout must leave them alone.
    prefs.setTermsAgreed(true);
    prefs.setInstallTime(1700000000000);
    prefs.setSyncPoints(R"({"Deletion":5})");
    Config::logout();
    home.restart();
    // Read through a reference taken after the restart, so the checks concern what was persisted
    // and not just values held in memory.
    const SharedPrefs& after = SharedPrefs::instance();
    EXPECT_FALSE(Config::isLoggedIn());
    EXPECT_EQ(after.getLoginToken(), "");
    EXPECT_EQ(after.getPrimaryUid(), "");
    EXPECT_EQ(after.getString("Avatar"), "");
    EXPECT_EQ(after.getUid(), "u-1");
    EXPECT_EQ(after.getUserName(), "Ann");
    EXPECT_EQ(after.getString("Channel"), "email");
    EXPECT_EQ(after.getString("AppUid"), "app-1");
    EXPECT_TRUE(after.isTermsAgreed());
    EXPECT_EQ(after.getInstallTime(), 1700000000000);
    EXPECT_EQ(after.getSyncPoints(), R"({"Deletion":5})");
}
