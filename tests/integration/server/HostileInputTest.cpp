// What a server facing the internet meets: hostile bodies, guessing, spraying, floods of code requests,
// slow clients, and refusals that must not tie up the request threads.
#include "AccountService.h"
#include "Outbox.h"
#include "PasswordHasher.h"
#include "RawTlsConnection.h"
#include "ServerProcess.h"
#include "ServerStore.h"
#include "SyncClient.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

using namespace orbit::server;
using namespace orbit::server::test;

namespace {

std::string freshEmail() {
    static int counter = 0;
    return "hostile" + std::to_string(++counter) + "." + std::to_string(::getpid()) + "@example.org";
}

// Bounded wait for a condition the server reaches by itself (its log, a closed connection).
template <typename Condition> bool eventually(Condition condition, int seconds = 30) {
    // The steady clock is not moved by changes to the system time, so the wait keeps its length.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look after the deadline, so that a condition which came true during the final sleep
    // still counts.
    return condition();
}

// Wraps `inner` in `depth` pairs of brackets: nested(2, "1") gives [[1]]. With an empty `inner`
// the innermost pair is an empty array. `depth` must not be negative, since the cast would turn it
// into a huge length.
std::string nested(int depth, const std::string& inner) {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A GET through a raw connection that starts with a PROXY line naming `source`.
int getFrom(const ServerProcess& server, const std::string& source, const std::string& pathAndQuery) {
    RawTlsConnection connection(server.port());
    const std::string line = source.find(':') == std::string::npos
                                 ? "PROXY TCP4 " + source + " 127.0.0.1 40000 10002\r\n"
                                 : "PROXY TCP6 " + source + " ::1 40000 10002\r\n";
    // The PROXY line goes out in plain text before the TLS handshake, because the protocol places
    // it ahead of the connection's own first byte. If either step fails the result is -999, which
    // no caller below expects as an answer.
    if (!connection.sendPlain(line) || !connection.handshake())
        return -999;
    // "Connection: close" asks the server to end the connection after its answer rather than hold
    // it open for a further request.
    connection.send("GET " + pathAndQuery + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    return RawTlsConnection::resultCode(connection.receiveAll());
}

} // namespace

TEST(HostileInput, HostileBodiesAreRefusedAndTheServerKeepsServing) {
    // The low iteration count and the zero delay keep the test quick. The body limit of 300000
    // lies between the roughly 200000 bytes of the longest nested body and the 400000 of the
    // oversized one, so the nested bodies are refused for their content and not for their length.
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0", "--max-body-bytes", "300000"});
    ASSERT_TRUE(server.running());
    SyncClient device(server);
    ASSERT_EQ(device.signup(freshEmail(), "246810"), 0);
    const std::string push = "/syncData/pushDataChange?" + device.authQuery();
    const std::string pull = "/syncData/pullDataChange?" + device.authQuery();
    // The nesting sits inside one record of an otherwise ordinary push, so the outline of the
    // document alone gives no reason to refuse it.
    const std::string deepRecord = "[{\"Table\":\"KbCard\",\"Done\":1,\"Data\":[[7," + nested(100000, "1") + "]]}]";
    // A body over the limit is refused before it is read to the end: the client, still sending, may see
    // the connection cut instead of the answer.
    constexpr int kRefusedOrCut = 1000;
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        int rc;
    };
    // 9223372036854775808 is one past the largest int64 and 18446744073709551615 is the largest
    // unsigned 64-bit value. Both still fit an unsigned number, so a reader converting them
    // without a range check would wrap them to negative values instead of failing.
    const Case cases[] = {
        {"a record nested 100000 deep", push, deepRecord, 16},
        {"a document nested 100000 deep", push, nested(100000, ""), 16},
        {"a pull document nested deep", pull, "{\"Tables\":" + nested(50000, "") + "}", 16},
        {"a body over the limit", push,
         "[{\"Table\":\"KbCard\",\"Done\":1,\"Data\":[[8,\"" + std::string(400000, 'x') + "\"]]}]", kRefusedOrCut},
        {"a push point past int64", push,
         "[{\"Table\":\"Plan\",\"SyncPoint\":9223372036854775808,\"Done\":1,\"Data\":[]}]", 16},
        {"a pull point past int64", pull,
         "{\"Tables\":[{\"Table\":\"Plan\",\"SyncPoint\":9223372036854775808,\"LastRecKey\":{}}]}", 16},
        {"a pull key past int64", pull,
         "{\"Tables\":[{\"Table\":\"Plan\",\"SyncPoint\":0,\"LastRecKey\":{\"LastModified\":18446744073709551615,"
         "\"Id\":1}}]}",
         16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SyncClient attacker(server);
        // Each body is sent by a new client that borrows the signed-up account's uid and token, so
        // a connection cut in one case does not carry over into the next.
        attacker.uid = device.uid;
        attacker.token = device.token;
        const int rc = attacker.postText(c.path, c.body).rc;
        // Either outcome counts as a refusal here: 16 if the answer got through, -999 if the
        // connection was cut first. A success code of 0 still fails.
        if (c.rc == kRefusedOrCut)
            EXPECT_TRUE(rc == 16 || rc == -999) << rc;
        else
            EXPECT_EQ(rc, c.rc);
        // Asked after each body rather than once at the end, so that the trace names the body that
        // stopped the server.
        SyncClient other(server);
        EXPECT_EQ(other.get("/software/getLatestVersion?appStore=windows").rc, 0) << "the server stopped serving";
    }

    // Ids and dates outside the stored 64-bit range are skipped as malformed, never stored wrapped; the
    // rest of the push is applied.
    ASSERT_EQ(device
                  .postText(push,
                            "[{\"Table\":\"KbList\",\"SyncPoint\":0,\"Done\":1,\"Data\":["
                            "[9223372036854775808,0,0,0,0,0,0,5],[18446744073709551615,0,0,0,0,0,0,5],"
                            "[11,0,0,0,0,0,0,9223372036854775808],[12,0,0,0,0,0,0,5]]},"
                            "{\"Table\":\"Deletion\",\"SyncPoint\":0,\"Done\":1,\"Data\":["
                            "[10,\"13\",1e300],[10,\"14\",-1e300],[10,\"15\",1e18],[10,\"9223372036854775808\",5]]}]")
                  .rc,
              0);
    // A separate client logs in and pulls, so the checks below see what the server stored and not
    // something the pushing client holds.
    SyncClient reader(server);
    ASSERT_EQ(reader.login(device.uid, "246810"), 0);
    const auto pulled = reader.pull();
    ASSERT_EQ(pulled.rc, 0);
    std::set<int64_t> lists;
    for (const auto& array : pulled.received.at("KbList"))
        lists.insert(array[0].get<int64_t>());
    // Two of the four pushed ids are past int64 and list 11 carries a date past it, which leaves
    // list 12.
    EXPECT_EQ(lists, (std::set<int64_t>{12}));
    EXPECT_EQ(pulled.received.count("KbCard"), 0u) << "nothing of the refused bodies was stored";
    ASSERT_EQ(pulled.received.at("Deletion").size(), 1u);
    // Deletions 13 and 14 carry 1e300 and -1e300, which no int64 can hold, and the last one names
    // an id past the range. Deletion 15 stays: 1e18 is written with an exponent, but its value
    // fits and comes back equal to 1000000000000000000.
    EXPECT_EQ(pulled.received.at("Deletion")[0], (JsonValue{10, "15", 1000000000000000000}));
}

TEST(HostileInput, ABrokenUserNameIsRefusedAndTheAccountStaysUsable) {
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0"});
    ASSERT_TRUE(server.running());
    const std::string email = freshEmail();
    SyncClient device(server);
    ASSERT_EQ(device.signup(email, "246810"), 0);
    // The first three names decode to bytes that are not UTF-8: bytes that occur in no sequence,
    // an overlong form of '/', and an encoded surrogate. The last two are valid UTF-8 but contain
    // control characters.
    for (const std::string& name : {std::string("%FF%FEx"), std::string("a%C0%AFb"), std::string("%ED%A0%80"),
                                    std::string("tab%09name"), std::string("nul%00")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(device.get("/user/changeInfo?" + device.authQuery() + "&userName=" + name + "&pwd=").rc, 6);
        // The account is read and logged in to again after each refusal: a name that was stored in
        // spite of the result 6 could spoil later answers that have to print it.
        EXPECT_EQ(device.get("/user/getAccountInfo?" + device.authQuery()).rc, 0);
        SyncClient again(server);
        EXPECT_EQ(again.login(email, "246810"), 0);
    }
    // A valid name outside ASCII is still taken. The six escaped bytes form two characters of
    // three bytes each, so the refusals above concern broken names and not foreign ones.
    const auto renamed = device.get("/user/changeInfo?" + device.authQuery() + "&userName=%E6%9D%8E%E5%9B%9B&pwd=");
    ASSERT_EQ(renamed.rc, 0);
    EXPECT_EQ(renamed.data["UserName"], "李四");
}

TEST(HostileInput, WrongCodeGuessesPerAddressHaveABudgetThatNewCodesDoNotRefill) {
    // Five wrong guesses void a code; six per budget period across all codes stop every code.
    ServerProcess server(
        {"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0", "--lockout-seconds", "1", "--code-guesses", "6"});
    ASSERT_TRUE(server.running());
    const std::string email = freshEmail();
    SyncClient a(server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    auto requestCode = [&] { return a.get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=").rc; };
    // Returns 11 for a wrong code as well as for a used-up budget, so only the order of the calls
    // below tells the two apart.
    auto reset = [&](const std::string& code) {
        return a.get("/user/resetPwd?uid=" + email + "&pwd=135790&authCode=" + code).rc;
    };
    // Gives a code that surely differs from the real one: 1111 for 0000, and 0000 for the rest. A
    // fixed guess could hit the real code by chance.
    auto wrongFor = [](const std::string& code) { return code == "0000" ? std::string("1111") : std::string("0000"); };

    ASSERT_EQ(requestCode(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reset(wrongFor(server.lastCode(email))), 11);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // past the per-code lockout
    ASSERT_EQ(requestCode(), 0);
    const std::string code = server.lastCode(email);
    // This is the sixth wrong guess in the period but only the first against the new code, so the
    // refusal of the right code that follows comes from the budget and not from the limit per
    // code.
    EXPECT_EQ(reset(wrongFor(code)), 11);
    EXPECT_EQ(reset(code), 11) << "the budget is used up: even the right code is refused";
    EXPECT_EQ(requestCode(), 11) << "no new codes while the budget is used up";
    EXPECT_EQ(a.login(email, "246810"), 0) << "the password still works";

    // The budget is per address: another address is unaffected.
    const std::string other = freshEmail();
    SyncClient b(server);
    EXPECT_EQ(b.signup(other, "246810"), 0);
}

TEST(HostileInput, TheGuessBudgetRefillsWhenItsPeriodEnds) {
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0", "--code-guesses", "2",
                          "--code-budget-seconds", "2"});
    ASSERT_TRUE(server.running());
    const std::string email = freshEmail();
    SyncClient a(server);
    ASSERT_EQ(a.get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=").rc, 0);
    // Codes consist of four digits, so "abcd" is wrong whatever code was sent. The two failures
    // use up the budget of 2, here through sign-up rather than through a password reset.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(a.get("/user/signup?uid=" + email + "&pwd=246810&authCode=abcd&user=&appStore=app").rc, 11);
    // Outlasts the period of two seconds even when it is counted from the last guess.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    EXPECT_EQ(a.signup(email, "246810"), 0);
}

TEST(HostileInput, FailuresAreLimitedPerSourceAndOtherSourcesGoOn) {
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0", "--proxy-protocol",
                          "--source-login-failures", "3", "--demo-account", "demo@orbit.local:123456"});
    ASSERT_TRUE(server.running());
    // Both sources exist only in the PROXY line. The connections themselves come from the test's
    // own machine, so the limits below work only if the server counts by the announced address.
    const std::string sprayer = "198.51.100.7";
    const std::string neighbour = "203.0.113.9";
    // One password tried on many addresses, known or not.
    EXPECT_EQ(getFrom(server, sprayer, "/user/login?uid=demo@orbit.local&pwd=000000"), 1);
    // 10 answers an unknown address and 1 a refused password on a known one. Both kinds count
    // towards the source: these two requests bring it from one failure to the limit of three.
    EXPECT_EQ(getFrom(server, sprayer, "/user/login?uid=" + freshEmail() + "&pwd=000000"), 10);
    EXPECT_EQ(getFrom(server, sprayer, "/user/login?uid=" + freshEmail() + "&pwd=000000"), 10);
    EXPECT_EQ(getFrom(server, sprayer, "/user/login?uid=demo@orbit.local&pwd=123456"), 1)
        << "the source is refused now, even with the right password";
    // The same credentials succeed from the second source, so the refusal above belongs to the
    // source and is not a lock on the account.
    EXPECT_EQ(getFrom(server, neighbour, "/user/login?uid=demo@orbit.local&pwd=123456"), 0);

    // Without the balancer's PROXY line a connection is not served.
    RawTlsConnection direct(server.port());
    ASSERT_TRUE(direct.connected());
    // The TCP connection opens, but the TLS greeting arrives where the PROXY line is expected, so
    // the handshake fails.
    EXPECT_FALSE(direct.handshake());
}

TEST(HostileInput, CodeRequestsAreLimitedPerAddressAndPerSource) {
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0", "--proxy-protocol",
                          "--code-requests-per-address", "2", "--code-requests-per-source", "3"});
    ASSERT_TRUE(server.running());
    const std::string first = freshEmail(), second = freshEmail(), third = freshEmail();
    auto request = [&](const std::string& source, const std::string& email) {
        return getFrom(server, source, "/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=");
    };
    EXPECT_EQ(request("198.51.100.7", first), 0);
    EXPECT_EQ(request("198.51.100.7", first), 0);
    EXPECT_EQ(request("198.51.100.7", first), 11) << "per address";
    // The source has been served only twice so far. The request refused just above must therefore
    // count as its third, which fills the limit of 3 and stops a new address too.
    EXPECT_EQ(request("198.51.100.7", second), 11) << "per source";
    // Served from a new source, so the refusal above did not use up the second address's own limit
    // of 2.
    EXPECT_EQ(request("203.0.113.9", second), 0);
    EXPECT_EQ(request("203.0.113.9", first), 11) << "the address's limit holds from any source";
    EXPECT_EQ(request("2001:db8::1", third), 0);
    EXPECT_EQ(server.lastCode(third).size(), 4u);
}

TEST(HostileInput, APasswordResetUnlocksALockedAccount) {
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0"});
    ASSERT_TRUE(server.running());
    const std::string email = freshEmail();
    SyncClient a(server);
    ASSERT_EQ(a.signup(email, "246810"), 0);
    // Each wrong password is answered with 1, and so is a locked account. Only the refusal of the
    // right password afterwards shows that the lock is on.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(a.login(email, "000000"), 1);
    ASSERT_EQ(a.login(email, "246810"), 1) << "locked";
    ASSERT_EQ(a.get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=").rc, 0);
    const auto reset = a.get("/user/resetPwd?uid=" + email + "&pwd=135790&authCode=" + server.lastCode(email));
    ASSERT_EQ(reset.rc, 0);
    // There is no wait before this login, so it is the reset that lifts the lock and not the
    // passing of time.
    EXPECT_EQ(a.login(email, "135790"), 0);
}

TEST(HostileInput, RefusalsWaitWithoutHoldingRequestThreads) {
    // Two request threads and long refusal delays: four refused logins waiting for their answers must
    // not keep a fifth request from being answered.
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "8000", "--threads", "2",
                          "--demo-account", "demo@orbit.local:123456"});
    ASSERT_TRUE(server.running());
    // Raised only after a guesser has received its answer, so zero means that all refusals are
    // still being held back.
    std::atomic<int> answered{0};
    std::vector<std::thread> guessers;
    for (int i = 0; i < 4; ++i)
        guessers.emplace_back([&] {
            SyncClient guesser(server);
            EXPECT_EQ(guesser.login("demo@orbit.local", "00000" + std::to_string(0)), 1);
            ++answered;
        });
    // The server logs a refusal when it is decided, ahead of the delayed answer. The log can
    // therefore show four decided logins while all four clients are still waiting.
    const std::regex refusal("GET /user/login uid=demo@orbit\\.local rc=1");
    const bool allDecided = eventually([&] {
        // Kept in a named variable because the regex iterators refer into the string while the
        // matches are counted.
        const std::string log = server.logText();
        return std::distance(std::sregex_iterator(log.begin(), log.end(), refusal), std::sregex_iterator()) >= 4;
    });
    // Not an ASSERT: returning here would skip the joins below, and destroying a std::thread that
    // is still joinable ends the process.
    EXPECT_TRUE(allDecided) << "the server did not take the four requests";
    SyncClient other(server);
    EXPECT_EQ(other.get("/software/getLatestVersion?appStore=windows").rc, 0);
    // This holds only while the first delay of 8000 ms is running, so the delay must stay well
    // above the time that polling the log and the request before this line take.
    EXPECT_EQ(answered.load(), 0) << "the version was answered only after refusals had been let go";
    for (auto& guesser : guessers)
        guesser.join();
    EXPECT_EQ(answered.load(), 4);
}

TEST(HostileInput, SlowClientsAreCutOffAtTheRequestDeadline) {
    ServerProcess server({"--pbkdf2-iterations", "1000", "--failure-delay-ms", "0", "--request-seconds", "2"});
    ASSERT_TRUE(server.running());
    struct Case {
        const char* what;
        bool handshake;
        bool trickle;
    };
    const Case cases[] = {
        {"connects and sends nothing", false, false},
        {"completes TLS and sends nothing", true, false},
        {"trickles headers, a byte every 200 ms", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawTlsConnection connection(server.port());
        ASSERT_TRUE(connection.connected());
        if (c.handshake) {
            ASSERT_TRUE(connection.handshake());
        }
        // No empty line ends the headers, so the request stays incomplete however much of it
        // arrives. When the loop runs past the end of the text it starts over, which only adds
        // further header lines.
        const std::string request = "GET /software/getLatestVersion HTTP/1.1\r\nHost: localhost\r\n";
        bool closed = false;
        // Bounded: far longer than the deadline; the old limit was 60 s per read.
        for (int i = 0; i < 150 && !closed; ++i) {
            // A failed send counts as the cut, since writing may notice it first. Otherwise the
            // wait of up to 200 ms is both the pause between bytes and the look for the close: 150
            // rounds make about 30 seconds against a deadline of 2. A byte in each round would
            // keep satisfying a limit per read, so the trickling case needs a limit on the whole
            // request.
            if (c.trickle && !connection.send(std::string(1, request[static_cast<std::size_t>(i) % request.size()])))
                closed = true;
            else
                closed = connection.closedByServer(200);
        }
        EXPECT_TRUE(closed);
    }
    SyncClient other(server);
    EXPECT_EQ(other.get("/software/getLatestVersion?appStore=windows").rc, 0);
}

namespace {

// The real hash, counted: the requests below must not reach it unless they can succeed.
class CountingHasher : public PasswordHasher {
public:
    std::string derive(const std::string& password, const std::string& salt, int iterations) const override {
        // Counted before the hashing, so the number covers every attempt. The derived value is the
        // base class's own.
        ++count;
        return PasswordHasher::derive(password, salt, iterations);
    }
    // Mutable because derive is const.
    mutable std::atomic<int> count{0};
};

} // namespace

TEST(HostileInput, NoPasswordIsHashedBeforeTheAccountAndCodeAreKnownGood) {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/orbit-hash-test-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    // Declared outside the block below so that a PostgreSQL test database outlives the store
    // connected to it.
    std::unique_ptr<TestDatabase> database;
    if (TestDatabase::wantsPostgres())
        database = std::make_unique<TestDatabase>();
    {
        // The objects working on files in `dir` live in this block, so they are gone before the
        // directory is removed at the end.
        auto store = ServerStore::open(database ? database->url() : std::string(), dir / "orbit-sync.sqlite");
        ServerSettings settings;
        settings.pbkdf2Iterations = 1000;
        Outbox outbox(dir / "outbox.log");
        CountingHasher hasher;
        AccountService accounts(*store, settings, outbox, hasher);
        const std::string email = freshEmail();
        ASSERT_EQ(accounts.requestCode(email, "192.0.2.1").rc, 0);
        std::ifstream mail(dir / "outbox.log");
        const std::string text((std::istreambuf_iterator<char>(mail)), std::istreambuf_iterator<char>());
        std::smatch match;
        // The search takes the first code in the log, which is the right one because only one has
        // been requested so far.
        ASSERT_TRUE(std::regex_search(text, match, std::regex("verification code: (\\d{4})")));
        const std::string code = match[1];
        const std::string wrong = code == "0000" ? "1111" : "0000";

        struct Case {
            const char* what;
            std::function<int()> request;
            int rc;
        };
        // The third case sends a correct code, but one issued for another address. It must fail
        // because the address has no account, hence 10 and not 11.
        const Case refused[] = {
            {"sign-up with a wrong code", [&] { return accounts.signup(email, "246810", wrong, "192.0.2.1").rc; }, 11},
            {"sign-up with no code", [&] { return accounts.signup(email, "246810", "", "192.0.2.1").rc; }, 11},
            {"reset of an unknown address",
             [&] { return accounts.resetPassword("nobody." + email, "246810", code, "192.0.2.1").rc; }, 10},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.request(), c.rc);
            // Checked after each request, so that the trace names the one that hashed. None has
            // succeeded yet, so the count has to be zero.
            EXPECT_EQ(hasher.count.load(), 0);
        }
        // The code still works after the two refused sign-ups, so those guesses did not void it.
        EXPECT_EQ(accounts.signup(email, "246810", code, "192.0.2.1").rc, 0);
        EXPECT_EQ(hasher.count.load(), 1) << "exactly one hash for a sign-up that succeeds";
        ASSERT_EQ(accounts.requestCode(email, "192.0.2.1").rc, 0);
        EXPECT_EQ(accounts.resetPassword(email, "135790", wrong, "192.0.2.1").rc, 11);
        EXPECT_EQ(hasher.count.load(), 1) << "a reset with a wrong code of a known address";
    }
    std::filesystem::remove_all(dir);
}
