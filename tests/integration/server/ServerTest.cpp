/*
 * Drives a real server process over HTTPS and checks it by return codes, pulled records, outbox
 * codes and log text. Most tests share one server held in a static pointer and stay apart by
 * signing up a new address each; two tests at the end start their own server because they need
 * other timing options. A typical test signs up device a, pushes records, logs in device b and
 * compares what b pulls. SyncClient keeps a login's token and its sync point per table, so the
 * order of pulls on one client matters.
 */
#include "ServerProcess.h"
#include "SyncClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>

using namespace orbit::server::test;

namespace {

// Passed to the server as its refusal delay and used again as the lower bound a refused login must
// take, so both follow from this one value.
constexpr int kDelayMs = 60;
// Size limit of one pull answer. The paging tests choose their record counts to exceed it several
// times, and the oversized-item test builds a record 5000 characters beyond it.
constexpr int64_t kAnswerLimit = 20000;

// One server for the whole program: cheap hashing, a short refusal delay and lockout, small pull
// answers so that paging shows with a few hundred records, and exact points (no margin below a finished
// table's last change; the margin has a test of its own) so that a pull shows exactly what is new.
class ServerTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, so the options here bind every
    // test below. The two-second lockout goes with the 2100 ms sleeps in the lockout and reset
    // tests; change them together.
    static void SetUpTestSuite() {
        server = new ServerProcess({"--pbkdf2-iterations", "1000", "--failure-delay-ms", std::to_string(kDelayMs),
                                    "--pull-point-margin-seconds", "0", "--lockout-seconds", "2", "--pull-answer-limit",
                                    std::to_string(kAnswerLimit), "--latest-version", "42", "--demo-account",
                                    "demo@orbit.local:123456",
                                    // Every test signs up from 127.0.0.1; the per-source limits have their own tests.
                                    "--code-requests-per-source", "100000", "--source-login-failures", "100000"});
    }
    // Deleting the object stops the server process, which GoogleTest would not do for a static
    // pointer by itself.
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so a server that never got a port
    // gives one clear message per test instead of a string of failed requests.
    void SetUp() override { ASSERT_TRUE(server->running()) << "server did not start"; }

    // A fresh account per test keeps the tests independent on the shared server.
    static std::string freshEmail() {
        static int counter = 0;
        return "user" + std::to_string(++counter) + "." + std::to_string(::getpid()) + "@example.org";
    }
    // Logs in an account that must already exist, giving it a further token beside those of its
    // other devices.
    static SyncClient device(const std::string& email, const std::string& pwd = "246810") {
        SyncClient client(*server);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only compile in
        // functions returning void. After a failed login the client is still returned and later
        // checks fail too.
        EXPECT_EQ(client.login(email, pwd), 0);
        return client;
    }

    // Static because GoogleTest builds a new fixture object for each test, while the process has
    // to outlive them all.
    static ServerProcess* server;
};

ServerProcess* ServerTest::server = nullptr;

// Takes element 0 of each record as its id. A set hides duplicates, so callers that must rule out
// repeats also compare the number of records.
std::set<int64_t> idsOf(const std::vector<JsonValue>& arrays) {
    std::set<int64_t> ids;
    for (const auto& array : arrays)
        ids.insert(array[0].get<int64_t>());
    return ids;
}

} // namespace

TEST_F(ServerTest, SignupWithMailedCodeThenLoginAndAccountRequests) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    // The code is not in the answer; the test reads it from the server's outbox, as a user would
    // from the mail.
    ASSERT_EQ(a.get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=zh-Hans-CN").rc, 0);
    const std::string code = server->lastCode(email);
    ASSERT_EQ(code.size(), 4u);
    // Must differ from the real code whatever that is: normally 0000, and 1111 when the code
    // happens to be 0000.
    const std::string wrong = code == "0000" ? "1111" : "0000";
    EXPECT_EQ(a.get("/user/signup?uid=" + email + "&pwd=246810&authCode=" + wrong + "&user=&appStore=app").rc, 11);
    // The code is right and only the four-digit password is refused. The signup that follows uses
    // the same code, so neither this refusal nor the one wrong guess before it may spend it.
    EXPECT_EQ(a.get("/user/signup?uid=" + email + "&pwd=2468&authCode=" + code + "&user=&appStore=app").rc, 5);

    const auto signup = a.get("/user/signup?uid=" + email + "&pwd=246810&authCode=" + code + "&user=&appStore=app");
    ASSERT_EQ(signup.rc, 0);
    const JsonValue& account = signup.data;
    EXPECT_EQ(account["Uid"], email);
    EXPECT_EQ(account["PrimaryUid"], email);
    // 1 marks the answer that created the account; getAccountInfo below returns 0 for the same
    // login.
    EXPECT_EQ(account["IsSignup"], 1);
    EXPECT_TRUE(std::regex_match(account["LoginToken"].get<std::string>(), std::regex("[0-9a-f]{32}")));
    for (const char* member : {"UserName", "Channel", "Avatar", "AppUid"})
        EXPECT_TRUE(account[member].is_string()) << member;
    // Codes are single use, and the address is taken now.
    EXPECT_EQ(a.get("/user/resetPwd?uid=" + email + "&pwd=135790&authCode=" + code).rc, 11);
    // The code is spent as well, but the taken address must be reported (3) rather than the bad
    // code (11).
    EXPECT_EQ(a.get("/user/signup?uid=" + email + "&pwd=246810&authCode=" + code + "&user=&appStore=app").rc, 3);

    EXPECT_EQ(a.login(email, "246810"), 0);
    EXPECT_EQ(a.login(email, "246811"), 1);
    // The refusals are distinct: 1 for a wrong password, 10 for a well-formed address without an
    // account, 2 for text that is no address.
    EXPECT_EQ(a.login("nobody." + email, "246810"), 10);
    EXPECT_EQ(a.login("not-an-address", "246810"), 2);

    // Token-checked requests: the right pair, a wrong token, a token presented for another account.
    const std::string token = a.token;
    const auto info = a.get("/user/getAccountInfo?uid=" + email + "&token=" + token);
    ASSERT_EQ(info.rc, 0);
    EXPECT_EQ(info.data["LoginToken"], token);
    EXPECT_EQ(info.data["IsSignup"], 0);
    // This token has the right length and alphabet, so it is refused because it was not issued,
    // not for its form.
    EXPECT_EQ(a.get("/user/getAccountInfo?uid=" + email + "&token=" + std::string(32, 'a')).rc, 4);
    // The demo account exists, created by the server's start options, so the refusal comes from
    // the token belonging to another account.
    EXPECT_EQ(a.get("/user/getAccountInfo?uid=demo@orbit.local&token=" + token).rc, 4);
    EXPECT_EQ(a.get("/user/getAccountInfo?uid=" + email + "&token=").rc, 4);
}

TEST_F(ServerTest, ChangingThePasswordKeepsThisLoginAndEndsTheOthers) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    // A second login of the same account with its own token, needed to show that the two logins
    // are treated differently below.
    SyncClient b = device(email);

    const auto changed = a.get("/user/changeInfo?" + a.authQuery() + "&userName=Ada&pwd=135790");
    ASSERT_EQ(changed.rc, 0);
    EXPECT_EQ(changed.data["UserName"], "Ada");
    // The changing device keeps its token, so it goes on without a new login, while b's token is
    // refused with 4 two checks later.
    EXPECT_EQ(changed.data["LoginToken"], a.token);
    EXPECT_EQ(a.get("/user/getAccountInfo?" + a.authQuery()).rc, 0);
    EXPECT_EQ(b.get("/user/getAccountInfo?" + b.authQuery()).rc, 4);
    EXPECT_EQ(b.login(email, "246810"), 1);
    EXPECT_EQ(b.login(email, "135790"), 0);
    // Six characters, the accepted length, but with letters among them: a password change applies
    // the same kind of check as signup and answers 5.
    EXPECT_EQ(a.get("/user/changeInfo?" + a.authQuery() + "&userName=&pwd=12ab56").rc, 5);
}

TEST_F(ServerTest, TenFailedLoginsLockTheAccountForAWhileAndEveryRefusalIsDelayed) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    for (int i = 0; i < 10; ++i) {
        // A monotonic clock, so that a change of the system time during the test cannot distort
        // the measured delay.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(a.login(email, "000000"), 1);
        // Only a lower bound is checked, since a loaded machine may take longer than the
        // configured delay.
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kDelayMs));
    }
    // The answer is the same 1 as for a wrong password, so the code alone does not tell the caller
    // that the account is locked.
    EXPECT_EQ(a.login(email, "246810"), 1) << "the right password is refused while locked";
    // Just over the configured two seconds. The wait begins after the last refusal has returned,
    // so it covers the whole lockout.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(a.login(email, "246810"), 0);
    // A success clears the count: nine more failures do not lock.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(a.login(email, "000000"), 1);
    // Nineteen wrong passwords have been tried by now. Had the login after the wait not cleared
    // the first ten, this one would be refused.
    EXPECT_EQ(a.login(email, "246810"), 0);
}

TEST_F(ServerTest, ResetCodeIsVoidAfterFiveWrongGuessesAndAResetEndsEveryLogin) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    // An unknown address is reported as 10 before the code matters; no code was requested for it.
    EXPECT_EQ(a.get("/user/resetPwd?uid=nobody." + email + "&pwd=135790&authCode=1234").rc, 10);

    ASSERT_EQ(a.get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=").rc, 0);
    std::string code = server->lastCode(email);
    const std::string wrong = code == "0000" ? "1111" : "0000";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.get("/user/resetPwd?uid=" + email + "&pwd=135790&authCode=" + wrong).rc, 11);
    // The right code now gets the same 11 as a wrong one: five wrong guesses used up its tries.
    EXPECT_EQ(a.get("/user/resetPwd?uid=" + email + "&pwd=135790&authCode=" + code).rc, 11);
    // A new code does not buy new guesses until the lockout period has passed.
    ASSERT_EQ(a.get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=").rc, 0);
    // This code is the newest and correct, so the refusal shows that the guess limit belongs to
    // the account and not to a single code.
    EXPECT_EQ(a.get("/user/resetPwd?uid=" + email + "&pwd=135790&authCode=" + server->lastCode(email)).rc, 11);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    // Requests another code after the wait instead of using the one refused above, so the reset
    // starts from a fresh code.
    ASSERT_EQ(a.get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=").rc, 0);
    code = server->lastCode(email);
    const auto reset = a.get("/user/resetPwd?uid=" + email + "&pwd=135790&authCode=" + code);
    ASSERT_EQ(reset.rc, 0);
    // The reset logs the caller in with a new token. The client still holds its old one, which the
    // next check uses to show that it has ended.
    EXPECT_NE(reset.data["LoginToken"], a.token);
    EXPECT_EQ(a.get("/user/getAccountInfo?" + a.authQuery()).rc, 4);
    EXPECT_EQ(a.login(email, "246810"), 1);
    EXPECT_EQ(a.login(email, "135790"), 0);
}

TEST_F(ServerTest, PushedRecordsReachAnotherDeviceAndTheNewerCopyWins) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    SyncClient b = device(email);

    std::map<std::string, std::vector<JsonValue>> tables;
    // One counter runs across all tables, so an id is never shared between two of them.
    int64_t id = 20000000;
    for (const auto& name : {"PlanCategory", "Plan", "PlanTask", "KbKanban", "KbList", "KbCard", "KbChecklist",
                             "KbChecklistItem", "KbComment", "KbLabel"})
        tables[name] = {makeRecord(name, ++id, 1000, "first"), makeRecord(name, ++id, 1000, "second")};
    const auto pushed = a.push(tables);
    ASSERT_EQ(pushed.rc, 0);
    ASSERT_EQ(pushed.data.size(), 10u);
    for (const auto& entry : pushed.data) {
        EXPECT_EQ(entry["Done"], 1);
        // An accepted push reports each table as done and sends no records back.
        EXPECT_TRUE(entry["Data"].empty());
    }

    auto first = b.pull();
    ASSERT_EQ(first.rc, 0);
    EXPECT_EQ(first.total, 20);
    for (const auto& [name, arrays] : tables)
        EXPECT_EQ(first.received[name], arrays) << name;
    for (const auto& [name, point] : b.points)
        EXPECT_GT(point, 0) << name;

    // Older and equal stamps lose; a newer one replaces every element. They lose as well behind a record
    // the same request has already stored.
    const JsonValue older = makeRecord("KbCard", tables["KbCard"][0][0].get<int64_t>(), 999, "older");
    // Carries stamp 1000, the same as the stored copy, and must lose: pushing an unchanged record
    // again is not a change for other devices.
    const JsonValue equal = makeRecord("KbCard", tables["KbCard"][1][0].get<int64_t>(), 1000, "equal");
    const JsonValue newer = makeRecord("Plan", tables["Plan"][0][0].get<int64_t>(), 1001, "newer");
    // Stamp 5 lies far below the 1000 that b has already pulled, yet b must receive the record, so
    // a pull cannot select by LastModified alone.
    const JsonValue fresh = makeRecord("Plan", ++id, 5, "fresh");
    const JsonValue olderPlan = makeRecord("Plan", tables["Plan"][1][0].get<int64_t>(), 999, "older");
    ASSERT_EQ(a.push({{"KbCard", {older, equal}}, {"Plan", {newer, fresh, olderPlan}}}).rc, 0);
    auto second = b.pull();
    ASSERT_EQ(second.rc, 0);
    EXPECT_TRUE(second.received["KbCard"].empty());
    ASSERT_EQ(second.received["Plan"].size(), 2u);
    // fresh has stamp 5 and newer has 1001, so fresh comes first although it was pushed second.
    EXPECT_EQ(second.received["Plan"][0], fresh); // pages follow LastModified
    EXPECT_EQ(second.received["Plan"][1], newer);
    // Nothing new: one request, nothing received.
    auto third = b.pull();
    // A device that is up to date learns so from a single answer, without a further request to
    // close the pull.
    EXPECT_EQ(third.requests, 1);
    EXPECT_TRUE(third.received.empty());
}

// A push of thousands of records, with copies of one record newer, older and equal to an earlier one of
// the same request (near each other and far apart, across the request's transactions) and malformed
// arrays among them, stores and counts exactly what taking the records one by one in order would.
TEST_F(ServerTest, ALargePushStoresAndCountsWhatTakingItsRecordsOneByOneWould) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);

    std::map<std::string, std::vector<JsonValue>> tables;
    std::map<std::pair<std::string, int64_t>, JsonValue> expected;
    int64_t applied = 0, keptNewer = 0, malformed = 0;
    // Adds an array to the push and at the same time plays the plain one-by-one rule on a map,
    // giving the expected rows and counts. Malformed arrays are sent too but never enter the map.
    const auto add = [&](const std::string& table, const JsonValue& array) {
        tables[table].push_back(array);
        // The type test has to come first: reading an integer from a JSON string would throw.
        if (!array.at(0).is_number_integer() || array.at(0).get<int64_t>() == 0) {
            ++malformed;
            return;
        }
        const auto key = std::pair(table, array.at(0).get<int64_t>());
        auto stored = expected.find(key);
        // At least as new means the stored copy stays, so equal stamps count as kept newer, the
        // same rule the server must follow.
        if (stored != expected.end() && recordStamp(table, stored->second) >= recordStamp(table, array)) {
            ++keptNewer;
            return;
        }
        expected[key] = array;
        ++applied;
    };
    for (const std::string table : {"KbCard", "Plan"}) {
        const int64_t base = table == "KbCard" ? 61000000 : 62000000;
        // Each table ends with 1034 applied (900 first copies, 128 near, 6 far), 150 kept newer
        // (81 older, 69 equal) and 18 malformed, so the whole push holds 2404 arrays.
        for (int64_t i = 0; i < 900; ++i) {
            add(table, makeRecord(table, base + i, 10000 + i, "v1"));
            // At i = 6 this sends id base + 3 with stamp 20006 over the stored 10003, three first
            // copies after the original.
            if (i % 7 == 6)
                add(table, makeRecord(table, base + i - 3, 20000 + i, "newer, near"));
            if (i % 11 == 10)
                add(table, makeRecord(table, base + i - 2, 9000, "older"));
            if (i % 13 == 12)
                add(table, makeRecord(table, base + i, 10000 + i, "equal"));
            // At i = 149 this sends id base + 9 with stamp 30149. That is above all 20000-range
            // stamps, so it wins even over a near copy.
            if (i % 150 == 149)
                add(table, makeRecord(table, base + i - 140, 30000 + i, "newer, far"));
            if (i % 97 == 96) {
                add(table, JsonValue::array({0, "no id"}));
                add(table, JsonValue::array({"not a number"}));
            }
        }
    }
    ASSERT_EQ(a.push(tables).rc, 0);

    // Matches the server's log line for this address. The address is new and pushes once, so the
    // first match is the right one.
    const std::regex counts("push \\(" + email + "\\): applied (\\d+), kept newer (\\d+), malformed (\\d+)");
    std::smatch match;
    // Kept in a named variable because the smatch holds iterators into this string and is read
    // after the search.
    const std::string log = server->logText();
    ASSERT_TRUE(std::regex_search(log, match, counts));
    EXPECT_EQ(std::stoll(match[1]), applied);
    EXPECT_EQ(std::stoll(match[2]), keptNewer);
    EXPECT_EQ(std::stoll(match[3]), malformed);

    SyncClient b = device(email);
    auto pulled = b.pull(1000);
    ASSERT_EQ(pulled.rc, 0);
    std::map<std::pair<std::string, int64_t>, JsonValue> stored;
    for (const auto& [table, arrays] : pulled.received)
        for (const auto& array : arrays)
            EXPECT_TRUE(stored.emplace(std::pair(table, array.at(0).get<int64_t>()), array).second) << "repeated";
    // Compares whole records, not only ids, so a row holding an earlier copy's content fails as
    // well.
    EXPECT_EQ(stored, expected);
}

TEST_F(ServerTest, PagesNeverSkipOrRepeatRecordsWithEqualStampsAcrossBoundaries) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    // 600 cards in groups of 40 sharing one stamp, ids descending within the push order, about 100
    // characters each: many answers of 20000 characters, with boundaries inside equal-stamp groups.
    std::vector<JsonValue> cards;
    // i / 40 gives 15 stamps, 5000 to 5014, while ids fall from 30000000. The server must
    // therefore sort by id within a stamp; push order would give the reverse.
    for (int i = 0; i < 600; ++i)
        cards.push_back(makeRecord("KbCard", 30000000 - i, 5000 + i / 40, std::string(60, 'x')));
    std::vector<JsonValue> plans;
    for (int i = 0; i < 150; ++i)
        plans.push_back(makeRecord("Plan", 40000000 + i, 7000, std::string(60, 'p')));
    ASSERT_EQ(a.push({{"KbCard", cards}, {"Plan", plans}}).rc, 0);

    SyncClient b = device(email);
    auto result = b.pull(200);
    ASSERT_EQ(result.rc, 0);
    // 750 records of about 100 characters make some 75000 characters, which cannot fit in three
    // answers of 20000.
    EXPECT_GT(result.requests, 3);
    EXPECT_LT(result.requests, 200) << "the conversation must end";
    EXPECT_LT(result.largestAnswer, static_cast<std::size_t>(kAnswerLimit));
    EXPECT_EQ(result.total, 750);
    // The count and the id set are needed together: the set alone would miss a repeated card, the
    // count alone a skipped one paired with a repeat.
    ASSERT_EQ(result.received["KbCard"].size(), 600u) << "nothing repeated";
    EXPECT_EQ(idsOf(result.received["KbCard"]), idsOf(cards)) << "nothing skipped";
    ASSERT_EQ(result.received["Plan"].size(), 150u);
    EXPECT_EQ(idsOf(result.received["Plan"]), idsOf(plans));
    // Delivered in (LastModified, Id) order.
    for (std::size_t i = 1; i < result.received["KbCard"].size(); ++i) {
        const JsonValue& p = result.received["KbCard"][i - 1];
        const JsonValue& c = result.received["KbCard"][i];
        // Pairs compare by stamp first, then by id. Strictly less also excludes the same card
        // arriving twice in a row.
        EXPECT_LT(std::make_pair(recordStamp("KbCard", p), p[0].get<int64_t>()),
                  std::make_pair(recordStamp("KbCard", c), c[0].get<int64_t>()));
    }
}

TEST_F(ServerTest, DeletionsRemoveRecordsTravelToOtherDevicesAndFollowTheStampRule) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    SyncClient b = device(email);
    // Three fates for one kind of record: a stored stamp of 3000 outlives the deletion at 2000,
    // while the two records at 1000 are removed and one of them is later pushed again.
    const int64_t kept = 50000001, gone = 50000002, resurrected = 50000003;
    ASSERT_EQ(a.push({{"KbComment",
                       {makeRecord("KbComment", kept, 3000), makeRecord("KbComment", gone, 1000),
                        makeRecord("KbComment", resurrected, 1000)}}})
                  .rc,
              0);
    ASSERT_EQ(b.pull().rc, 0);

    // A deletion older than the stored copy loses; the others remove the rows.
    ASSERT_EQ(a.push({{"Deletion",
                       {JsonValue{14, std::to_string(kept), 2000}, JsonValue{14, std::to_string(gone), 2000},
                        JsonValue{14, std::to_string(resurrected), 2000.7}}}})
                  .rc,
              0);
    auto pulled = b.pull();
    ASSERT_EQ(pulled.rc, 0);
    // The deletion of the kept record is absent because it lost, and the date sent as 2000.7 comes
    // back as the whole number 2000.
    EXPECT_EQ(pulled.received["Deletion"], (std::vector<JsonValue>{JsonValue{14, std::to_string(gone), 2000},
                                                                   JsonValue{14, std::to_string(resurrected), 2000}}));

    // A copy last changed before the deletion is refused; one changed after it lives again.
    ASSERT_EQ(
        a.push({{"KbComment", {makeRecord("KbComment", gone, 1500), makeRecord("KbComment", resurrected, 2500)}}}).rc,
        0);
    // A new login starts without sync points, so it receives the full present state rather than
    // the changes since b's last pull.
    SyncClient fresh = device(email);
    auto all = fresh.pull();
    ASSERT_EQ(all.rc, 0);
    // The copy stamped 1500 is older than the deletion at 2000 and stays out; the one stamped 2500
    // is newer and returns.
    EXPECT_EQ(idsOf(all.received["KbComment"]), (std::set<int64_t>{kept, resurrected}));
    EXPECT_EQ(all.received["Deletion"], (std::vector<JsonValue>{JsonValue{14, std::to_string(gone), 2000}}))
        << "the deletion of the record that lives again is void";
    // Malformed deletions are skipped, not fatal.
    EXPECT_EQ(a.push({{"Deletion",
                       {JsonValue{0, "5", 100}, JsonValue{2, "", 100}, JsonValue{2, "5", 0}, JsonValue::array()}}})
                  .rc,
              0);
}

TEST_F(ServerTest, DeletionsOfOneInstantAreNeverSplitAcrossAnswers) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    // Deletions only continue after a DeletionDate, so each answer must hold whole groups of one date.
    std::vector<JsonValue> deletions;
    // 16 dates, 9000 to 9015, with 300 deletions each. At about 21 characters apiece a group takes
    // some 6300 characters, so a few groups fit in one answer and all of them need several.
    for (int i = 0; i < 4800; ++i)
        deletions.push_back(JsonValue{11, std::to_string(60000000 + i), 9000 + i / 300});
    ASSERT_EQ(a.push({{"Deletion", deletions}}).rc, 0);
    SyncClient b = device(email);
    auto result = b.pull(100);
    ASSERT_EQ(result.rc, 0);
    EXPECT_GT(result.requests, 3);
    ASSERT_EQ(result.received["Deletion"].size(), deletions.size());
    std::set<std::string> ids;
    for (const auto& d : result.received["Deletion"])
        ids.insert(d[1].get<std::string>());
    // With the received count already equal to the sent count, as many distinct ids means that
    // each deletion arrived exactly once.
    EXPECT_EQ(ids.size(), deletions.size());
}

TEST_F(ServerTest, ALateRecordWithAnOldStampStillReachesADeviceThatSyncedAfterThatStamp) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    SyncClient b = device(email);
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    ASSERT_EQ(a.push({{"Plan", {makeRecord("Plan", 70000001, now)}}}).rc, 0);
    ASSERT_EQ(b.pull().received["Plan"].size(), 1u);
    // b's point has now reached the stamp of the first plan, so the record pushed next, stamped an
    // hour earlier, lies clearly behind it.
    EXPECT_GE(b.points["Plan"], now);

    // A device that was offline an hour pushes an edit stamped back then.
    SyncClient offline = device(email);
    ASSERT_EQ(offline.push({{"Plan", {makeRecord("Plan", 70000002, now - 3600000)}}}).rc, 0);
    auto late = b.pull();
    ASSERT_EQ(late.received["Plan"].size(), 1u);
    EXPECT_EQ(late.received["Plan"][0][0], 70000002);

    // Even while another device's pull is under way: records stored meanwhile come with its next pull.
    std::vector<JsonValue> many;
    // 400 cards of about 100 characters are roughly twice the answer limit, which guarantees an
    // unfinished pull after the first page.
    for (int i = 0; i < 400; ++i)
        many.push_back(makeRecord("KbCard", 71000000 + i, now - 1000 + i, std::string(60, 'c')));
    ASSERT_EQ(a.push({{"KbCard", many}}).rc, 0);
    SyncClient::PullResult first;
    // Stops after one answer and returns the state needed to continue, so that another device can
    // push in between.
    JsonValue open = b.pullFirstPage(first);
    ASSERT_EQ(first.rc, 0);
    ASSERT_EQ(open.value("Done", 0), 0) << "the first answer should leave the pull open";
    // Two changes during the open pull: a new card stamped two hours back, behind the page
    // position, and a new version of card 71000000, the first in the order.
    ASSERT_EQ(offline
                  .push({{"KbCard",
                          {makeRecord("KbCard", 72000000, now - 7200000),
                           makeRecord("KbCard", 71000000, now + 5000, "changed")}}})
                  .rc,
              0);
    b.continuePull(open, first);
    ASSERT_EQ(first.rc, 0);
    auto next = b.pull();
    ASSERT_EQ(next.rc, 0);
    // The two pulls are joined because records may be divided between them; together they must
    // give the 400 cards plus the one added meanwhile.
    std::set<int64_t> seen = idsOf(first.received["KbCard"]);
    for (int64_t id : idsOf(next.received["KbCard"]))
        seen.insert(id);
    EXPECT_TRUE(seen.count(72000000));
    EXPECT_EQ(seen.size(), 401u);
    // Looks only at the second pull: an id in the joined set would not show that the new version
    // arrived, since the first pull may have brought the old one.
    bool changedArrived = false;
    for (const auto& card : next.received["KbCard"])
        changedArrived = changedArrived || (card[0] == 71000000 && card.back() == "changed");
    EXPECT_TRUE(changedArrived);
}

TEST_F(ServerTest, UnregisterRemovesTheAccountAndItsData) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    ASSERT_EQ(a.push({{"KbKanban", {makeRecord("KbKanban", 80000001, 100)}}}).rc, 0);
    EXPECT_EQ(a.get("/user/unregister?" + a.authQuery()).rc, 0);
    EXPECT_EQ(a.get("/user/getAccountInfo?" + a.authQuery()).rc, 4);
    // The answer is 10, as for an address that never had an account, and not 1 for a wrong
    // password.
    EXPECT_EQ(a.login(email, "246810"), 10);
    SyncClient again(*server);
    ASSERT_EQ(again.signup(email, "246810"), 0);
    // The same address gets an empty account, so the board pushed before must have been removed
    // and not merely cut off from its login.
    EXPECT_TRUE(again.pull().received.empty());
}

TEST_F(ServerTest, MalformedAndUnknownRequestsAreRefusedWithCodes) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    // Both paths carry a valid login, so the refusals of the bodies sent to them come from the
    // bodies themselves.
    const std::string push = "/syncData/pushDataChange?" + a.authQuery();
    const std::string pull = "/syncData/pullDataChange?" + a.authQuery();
    struct Case {
        std::string path;
        std::string body;
        int rc;
    };
    // An empty body gives 8 and a body of the wrong shape 16, which includes a SyncPoint sent as
    // the string "0" instead of a number. The last two rows cover a bad token and an unknown path.
    const Case cases[] = {
        {push, "", 8},
        {push, "{\"Table\":\"Plan\"}", 16},
        {push, "[{\"Data\":[]}]", 16},
        {push, "not json", 16},
        {pull, "", 8},
        {pull, "[]", 16},
        {pull, "{\"Tables\":[{\"Table\":\"Plan\",\"SyncPoint\":\"0\",\"LastRecKey\":{}}]}", 16},
        // Continuing a pull that was never started.
        {pull,
         "{\"Tables\":[{\"Table\":\"Plan\",\"SyncPoint\":0,\"Count\":0,\"Done\":0,"
         "\"LastRecKey\":{\"LastModified\":5,\"Id\":7},\"Data\":[]}]}",
         -6},
        {"/syncData/pushDataChange?uid=" + email + "&token=" + std::string(32, '0'), "[]", 4},
        {"/syncData/unknown?" + a.authQuery(), "[]", -3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.postText(c.path, c.body).rc, c.rc) << c.path << " " << c.body;
    // Records without a usable id are skipped; the rest of the push is applied.
    ASSERT_EQ(
        a.push({{"KbList",
                 {JsonValue{0, 1, 2}, JsonValue{"9", 1}, JsonValue::array(), makeRecord("KbList", 90000001, 10)}}})
            .rc,
        0);
    // The pushing device is pulling for the first time, so it gets its own record back; the three
    // unusable arrays left no rows.
    EXPECT_EQ(idsOf(a.pull().received["KbList"]), (std::set<int64_t>{90000001}));
}

TEST_F(ServerTest, VersionAndTermsAnswerAndNoSecretReachesTheLog) {
    SyncClient a(*server);
    // The value given to the server as --latest-version at start.
    EXPECT_EQ(a.get("/software/getLatestVersion?appStore=windows").data, 42);
    for (const char* kind : {"Service", "Privacy"}) {
        // An empty locale and one that decodes to a path outside the terms folder must both still
        // be answered with an HTML page.
        for (const char* locale : {"", "zh-Hans-CN", "zh-Hant-CN", "..%2F..%2Fetc%2Fpasswd"}) {
            const auto terms = a.get(std::string("/software/get") + kind + "Terms?locale=" + locale + "&channel=apple");
            ASSERT_EQ(terms.rc, 0);
            EXPECT_NE(terms.data.get<std::string>().find("<html>"), std::string::npos) << kind << locale;
        }
    }
    EXPECT_NE(a.get("/software/getServiceTerms?locale=zh-Hant-CN").data.get<std::string>().find("服務條款"),
              std::string::npos);

    const std::string email = freshEmail();
    ASSERT_EQ(a.signup(email, "975310"), 0);
    EXPECT_EQ(a.login(email, "864200"), 1);
    ASSERT_EQ(a.get("/user/getAccountInfo?" + a.authQuery()).rc, 0);
    const std::string log = server->logText();
    // Shows that this account's requests really are in the text; without it the searches for
    // secrets below would also pass on an empty log.
    EXPECT_NE(log.find(email), std::string::npos) << "requests are logged";
    // Covers a password that was accepted, one that was refused and the token sent in the query of
    // a logged request.
    for (const std::string& secret : {std::string("975310"), std::string("864200"), a.token})
        EXPECT_EQ(log.find(secret), std::string::npos) << "secret in log: " << secret;
}

TEST_F(ServerTest, AnItemLargerThanAnAnswerTravelsAloneAndThePullStillEnds) {
    const std::string email = freshEmail();
    SyncClient a(*server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    std::vector<JsonValue> cards;
    // Stamps run from 100 to 109 and the oversized card has 105, so it falls in the middle of the
    // order and the pull has to continue after it.
    for (int i = 0; i < 10; ++i)
        cards.push_back(makeRecord("KbCard", 95000000 + i, 100 + i, std::string(50, 'c')));
    cards.push_back(
        makeRecord("KbCard", 95000100, 105, std::string(static_cast<std::size_t>(kAnswerLimit) + 5000, 'L')));
    // 1200 deletions of one instant: more than one answer holds, yet they cannot be split.
    std::vector<JsonValue> deletions;
    // At about 21 characters each these come to some 25000, above the limit of 20000, and all
    // share the date 4242.
    for (int i = 0; i < 1200; ++i)
        deletions.push_back(JsonValue{13, std::to_string(96000000 + i), 4242});
    // One deletion of a later date, lost if the pull ended at the oversized group.
    deletions.push_back(JsonValue{13, "97000000", 4243});
    ASSERT_EQ(a.push({{"KbCard", cards}, {"Deletion", deletions}}).rc, 0);

    SyncClient b = device(email);
    auto result = b.pull(50);
    ASSERT_EQ(result.rc, 0);
    // The cap guards against a pull that keeps asking because an item never fits into an answer.
    EXPECT_LT(result.requests, 50);
    EXPECT_EQ(result.received["KbCard"].size(), cards.size());
    EXPECT_EQ(idsOf(result.received["KbCard"]), idsOf(cards));
    EXPECT_EQ(result.received["Deletion"].size(), deletions.size());
}

TEST(ServerTokenTest, ATokenInUseStaysValidAndAnIdleOneExpires) {
    // Needs its own server: a two-second idle limit on the shared one could end logins in tests
    // that sleep.
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0", "--token-idle-seconds", "2",
                          "--demo-account", "demo@orbit.local:123456"});
    ASSERT_TRUE(server.running());
    SyncClient device(server);
    ASSERT_EQ(device.login("demo@orbit.local", "123456"), 0);
    // Used every half second, the token outlives its two-second idle limit.
    for (int i = 0; i < 6; ++i) {
        // Six rounds take three seconds, longer than the idle limit, while each pause stays well
        // below it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(device.get("/user/getAccountInfo?" + device.authQuery()).rc, 0) << i;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    // The order matters: the first request after expiry gets 7, and by the next one the token is
    // unknown and gets 4 like any other bad token.
    EXPECT_EQ(device.pull().rc, 7);
    EXPECT_EQ(device.get("/user/getAccountInfo?" + device.authQuery()).rc, 4) << "an expired token is gone";
}

// With the default margin a finished table's point lies five minutes below the last change it covers,
// so the records of those minutes come again with the next pull (the exact points without margin are
// what the suite above shows).
TEST(ServerPullPoint, FinishedTablesPointLiesTheMarginBelowTheLastChange) {
    // Five minutes in milliseconds. The server below is started without a margin option, so this
    // must equal its default.
    constexpr int64_t kMargin = 300000;
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0"});
    ASSERT_TRUE(server.running());
    const auto nowMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::string email = "margin." + std::to_string(::getpid()) + "@example.org";
    SyncClient a(server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    // The push is bracketed by two clock readings. The server runs on the same machine, so the
    // time it stores the plan falls between them.
    const int64_t before = nowMs();
    const JsonValue plan = makeRecord("Plan", 90000001, before);
    ASSERT_EQ(a.push({{"Plan", {plan}}}).rc, 0);
    const int64_t after = nowMs();

    SyncClient b(server);
    ASSERT_EQ(b.login(email, "246810"), 0);
    const auto first = b.pull();
    ASSERT_EQ(first.rc, 0);
    ASSERT_EQ(first.received.at("Plan"), std::vector<JsonValue>{plan});
    // The bounds are before and after, each less the margin, and hold for the point of each table,
    // not only for Plan.
    for (const auto& [table, point] : b.points) {
        EXPECT_GE(point, before - kMargin) << table;
        EXPECT_LE(point, after - kMargin) << table;
    }
    // Inside the margin: once more.
    const auto second = b.pull();
    ASSERT_EQ(second.rc, 0);
    // b's point lies five minutes before the plan's change, so the unchanged plan comes again; a
    // device has to accept a record it already holds.
    EXPECT_EQ(second.received.at("Plan"), std::vector<JsonValue>{plan});
    EXPECT_EQ(second.total, 1);
}
