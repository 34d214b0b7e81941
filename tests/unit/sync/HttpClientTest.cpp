/*
 * Runs HttpClient against servers inside the test process and checks how answers, network failures
 * and certificates turn into an HttpResult, and what the log says about them. The client is a
 * single instance for the whole process, so tests that send requests set its address and timeouts
 * first, and the one that shuts it down initializes it again. Bodies are posted in a small and a
 * large size because the two travel by different paths. ScriptedServer records the requests that
 * reach it, which lets a test prove that something was sent once or not at all.
 */
#include "unit/sync/ScriptedServer.h"

#include "support/TestHome.h"

#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"

#include <QEventLoop>
#include <QFile>
#include <QTcpServer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

using namespace orbit;
using namespace orbit::test;
using JsonValue = nlohmann::ordered_json;

class HttpClientTest : public ::testing::Test {
protected:
    // Settings outlive a test because the client does, so every test overwrites what the one
    // before it left.
    void SetUp() override {
        client().setBaseUrl(server.url());
        client().setPinnedCertificate(server.certificatePem());
        // The shutdown test needs these limits to be well above its own bound of 5 s; with shorter
        // ones a timeout could end its post in time as well.
        client().setTimeouts({10000, 10000, 10000});
    }
    static HttpClient& client() { return HttpClient::instance(); }

    // Declared before server, so it is built first and destroyed last: the home is still there
    // while the server goes down.
    TestHome home;
    ScriptedServer server;
};

// ok and data are expected alike from get() and post(), but the codes can differ: status 503 gives
// -9 from the one and -1000 from the other.
struct AnswerCase {
    const char* name;
    ScriptedServer::Reply reply;
    JsonValue data;
    bool ok;
    int getCode;
    int postCode;
    const char* logLine; // expected in the log (empty: none required)
};

// A body this large is written by the posting thread itself rather than handed to Qt's network thread:
// every answer rule must hold on both paths.
JsonValue postedBody(bool large) {
    // ordered_json keeps the order of insertion, so the text begins with {"k":1 in both sizes, as
    // the log line expected for ErrorStatus requires. pad adds 307200 bytes.
    JsonValue body{{"k", 1}};
    if (large)
        body["pad"] = std::string(300 * 1024, 'p');
    return body;
}

class AnswerRulesTest : public HttpClientTest, public ::testing::WithParamInterface<std::tuple<AnswerCase, bool>> {};

TEST_P(AnswerRulesTest, GetAndPostReduceEveryAnswerToTheTriple) {
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    const AnswerCase& c = std::get<0>(GetParam());
    const bool large = std::get<1>(GetParam());
    server.setHandler([&](const ScriptedServer::Request&) { return c.reply; });
    const HttpResult got = client().get(QStringLiteral("/x?a=1"));
    EXPECT_EQ(got.rc, c.getCode);
    EXPECT_EQ(got.ok, c.ok);
    EXPECT_EQ(got.data, c.data);
    const JsonValue body = postedBody(large);
    const HttpResult posted = client().post(QStringLiteral("/y"), body);
    EXPECT_EQ(posted.rc, c.postCode);
    EXPECT_EQ(posted.ok, c.ok);
    EXPECT_EQ(posted.data, c.data);
    // The log is read after both requests, so a matching line from either one is enough.
    if (*c.logLine) {
        EXPECT_TRUE(home.logText().contains(QString::fromUtf8(c.logLine))) << home.logText().left(2000).toStdString();
    }
    const auto requests = server.requests();
    // One request for each call: a bad answer, even a connection cut halfway, must not lead to a
    // second attempt. ASSERT guards the indexing below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].path, "/y");
    EXPECT_EQ(requests[1].body, body.dump());
}

// Ten cases times two body sizes make twenty tests. An integer rc in a readable answer with status
// 200 is passed on, so refuse(7) gives 7 from both methods; a missing or non-integer rc gives
// -999. Unreadable JSON, a cut connection or another status, even 201 with rc 0, gives -9 from
// get() and -1000 from post(). An empty body is the odd one: -999 from get(), -1000 from post().
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerRulesTest,
    ::testing::Combine(
        ::testing::Values(
            AnswerCase{"Success", ScriptedServer::answer(JsonValue{{"a", 1}}), JsonValue{{"a", 1}}, true, 0, 0, ""},
            AnswerCase{"SuccessWithoutData", {200, R"({"rc":0})"}, JsonValue(), true, 0, 0, ""},
            AnswerCase{"Refusal", ScriptedServer::refuse(7), JsonValue(), false, 7, 7, ""},
            AnswerCase{
                "NoRc",
                {200, R"({"data":1})"},
                JsonValue(),
                false,
                -999,
                -999,
                "(E) Utils : cast() - failed with error = type 'Null' is not a subtype of type 'int' in type cast"},
            AnswerCase{"RcNotAnInteger", {200, R"({"rc":"0"})"}, JsonValue(), false, -999, -999, "(E) Utils : cast()"},
            AnswerCase{"EmptyBody", {200, ""}, JsonValue(), false, -999, -1000, ""},
            AnswerCase{"InvalidJson", {200, "{"}, JsonValue(), false, -9, -1000, ") - error = "},
            AnswerCase{
                "OtherSuccessStatus", {201, R"({"rc":0})"}, JsonValue(), false, -9, -1000, ") - failure => {\"rc\":0}"},
            AnswerCase{"ErrorStatus", {503, "busy"}, JsonValue(), false, -9, -1000, "; data = {\"k\":1"},
            AnswerCase{
                "ConnectionCut", {200, R"({"rc":0,"data":)", true}, JsonValue(), false, -9, -1000, ") - error = "}),
        ::testing::Bool()),
    [](const auto& info) {
        // Each case occurs twice and test names must be unique, so the size is appended, as in
        // Refusal_LargeBody.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_LargeBody" : "_SmallBody");
    });

TEST_F(HttpClientTest, PostRefusesBodiesOtherThanMapsAndLists) {
    // The type is checked before anything is sent: the code is -999, not the -1000 of a failed
    // transfer, and the server sees no request.
    EXPECT_EQ(client().post(QStringLiteral("/y"), JsonValue("text")).rc, -999);
    EXPECT_EQ(client().post(QStringLiteral("/y"), JsonValue(5)).rc, -999);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(home.logText().contains(QStringLiteral("/y) - Invalid data type to post.")));
}

TEST_F(HttpClientTest, UnreachableServerGivesMinusNineAndMinusThousand) {
    QTcpServer probe; // a port that nothing listens on once the probe is closed
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // Read before close(), after which serverPort() returns 0.
    const int port = probe.serverPort();
    probe.close();
    client().setBaseUrl(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port)));
    EXPECT_EQ(client().get(QStringLiteral("/user/login?uid=a&pwd=123456")).rc, -9);
    // An empty list is a valid body, so this post gets as far as the network and fails there with
    // -1000.
    EXPECT_EQ(client().post(QStringLiteral("/p?token=secret"), JsonValue::array()).rc, -1000);
    const QString log = home.logText();
    // The values of pwd and token are masked while uid stays readable. The two negative checks
    // search the whole log, so the values must not appear in some other line either.
    EXPECT_TRUE(log.contains(QStringLiteral("/user/login?uid=a&pwd=***) - error = ")));
    EXPECT_TRUE(log.contains(QStringLiteral("/p?token=***) - error = ")));
    EXPECT_FALSE(log.contains(QStringLiteral("123456")));
    EXPECT_FALSE(log.contains(QStringLiteral("secret")));
}

TEST_F(HttpClientTest, CertificateFailingVerificationNeedsTheExactPinnedText) {
    server.setHandler([](const ScriptedServer::Request&) { return ScriptedServer::answer(1); });
    // Shows that the fixture's pin works, so the failures below come from the changed pin alone.
    EXPECT_EQ(client().get(QStringLiteral("/a")).rc, 0);

    // A new pin must count from the next request on. If the connection of the first get() were
    // reused here, there would be no handshake and the request would succeed.
    client().setPinnedCertificate(QByteArray());
    EXPECT_EQ(client().get(QStringLiteral("/a")).rc, -9);

    SelfSignedCertificate other;
    client().setPinnedCertificate(other.pem);
    EXPECT_EQ(client().get(QStringLiteral("/a")).rc, -9);

    // Line ends do not matter to setPinnedCertificate(): the same text with CRLF still matches the
    // server's certificate.
    QByteArray withCarriageReturns = server.certificatePem();
    withCarriageReturns.replace("\n", "\r\n");
    client().setPinnedCertificate(withCarriageReturns);
    EXPECT_EQ(client().get(QStringLiteral("/a")).rc, 0);
    EXPECT_EQ(server.requests().size(), 2u); // refused handshakes never reach the handler
}

TEST(CertificateRuleTest, PinnedTextCountsOnlyForTheServiceHost) {
    const QByteArray pem = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n";
    struct Case {
        const char* requestHost;
        const char* serviceHost;
        QByteArray peer;
        QByteArray pinned;
        bool accepted;
    };
    // Host names are compared without regard to case, but the certificate text must match exactly:
    // one extra newline is refused. In the last row both texts are empty and therefore equal, yet
    // the answer is no, so an empty pin accepts nothing.
    const Case cases[] = {
        {"sync.example.org", "sync.example.org", pem, pem, true},
        {"SYNC.example.org", "sync.example.org", pem, pem, true},
        {"other.example.org", "sync.example.org", pem, pem, false},
        {"sync.example.org", "sync.example.org", pem, pem + "\n", false},
        {"sync.example.org", "sync.example.org", pem, QByteArray(), false},
        {"sync.example.org", "sync.example.org", QByteArray(), QByteArray(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::acceptCertificate(QString::fromLatin1(c.requestHost), QString::fromLatin1(c.serviceHost),
                                                c.peer, c.pinned),
                  c.accepted)
            << c.requestHost << " " << c.pinned.size();
}

// Large POSTs of one thread share a connection while the server keeps it; one the server closed while it
// sat idle is replaced without the caller noticing, and the request arrives once.
TEST(HttpClientConnectionTest, LargePostsReuseTheirConnectionAndReplaceAClosedOne) {
    TestHome home;
    // The second argument is the keep-alive of 1 s, which the pause of 2.5 s below outlasts.
    ScriptedServer server(true, 1);
    HttpClient& client = HttpClient::instance();
    client.setBaseUrl(server.url());
    client.setPinnedCertificate(server.certificatePem());
    client.setTimeouts({10000, 10000, 10000});
    server.setHandler([](const ScriptedServer::Request&) { return ScriptedServer::answer(1); });

    EXPECT_EQ(client.post(QStringLiteral("/p"), postedBody(true)).rc, 0);
    EXPECT_EQ(client.post(QStringLiteral("/p"), postedBody(true)).rc, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500)); // the server's keep-alive (1 s) runs out
    EXPECT_EQ(client.post(QStringLiteral("/p"), postedBody(true)).rc, 0);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    // The client's port identifies the connection: equal ports mean that the second post reused
    // it, a different one that the third had to open its own.
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
    EXPECT_NE(requests[1].remotePort, requests[2].remotePort);
    for (const auto& request : requests)
        EXPECT_EQ(request.body, postedBody(true).dump());
}

// A service reached over plain HTTP (behind a proxy that ends TLS) gets large POSTs the same way.
TEST(HttpClientConnectionTest, LargePostsTravelOverPlainHttpToo) {
    TestHome home;
    httplib::Server server;
    server.set_keep_alive_max_count(1); // its stop would wait for the client's kept connection
    // Written by the server's thread and read here only after join(), so it needs no lock.
    std::string received;
    server.Post("/p", [&](const httplib::Request& request, httplib::Response& response) {
        received = request.body;
        response.set_content(R"({"rc":0,"data":"plain"})", "application/json");
    });
    // Binding apart from listening makes the port known before the thread starts.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    HttpClient& client = HttpClient::instance();
    client.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    client.setTimeouts({10000, 10000, 10000});

    const HttpResult result = client.post(QStringLiteral("/p"), postedBody(true));
    // stop() makes listen_after_bind() return, without which join() would wait for ever.
    server.stop();
    thread.join();
    EXPECT_EQ(result.rc, 0);
    EXPECT_EQ(result.data, JsonValue("plain"));
    EXPECT_EQ(received, postedBody(true).dump());
}

// shutdown() ends a large POST that waits for its answer at once, and posts after it are not sent.
TEST_F(HttpClientTest, ShutdownAbortsALargePostInFlight) {
    // Shared with the handler: it may still be waking up when this test's body has ended.
    struct Gate {
        std::mutex mutex;
        std::condition_variable released;
        bool release = false;
    };
    const auto gate = std::make_shared<Gate>();
    server.setHandler([gate](const ScriptedServer::Request&) {
        std::unique_lock lock(gate->mutex);
        // The predicate covers a release that comes before the wait as well as spurious wake-ups.
        // If the ASSERT below leaves the test early, nobody opens the gate, and the 20 s bound
        // ends the wait.
        gate->released.wait_for(lock, std::chrono::seconds(20), [&] { return gate->release; });
        return ScriptedServer::answer(1);
    });
    // post() would block this thread, which has to call shutdown() meanwhile.
    QFuture<HttpResult> future = client().postAsync(QStringLiteral("/p"), postedBody(true));
    // Only when the server holds the request is the post really in flight; an earlier shutdown()
    // would merely test that new posts are turned away.
    ASSERT_TRUE(server.waitForRequests(1));
    const auto started = std::chrono::steady_clock::now();
    client().shutdown();
    future.waitForFinished();
    const HttpResult result = future.result();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(result.rc, -1000);
    EXPECT_FALSE(result.ok);
    EXPECT_LT(waited, std::chrono::seconds(5)); // not the server's 20 s, nor the 10 s limit
    EXPECT_TRUE(home.logText().contains(QStringLiteral("the program is closing")));
    EXPECT_EQ(client().post(QStringLiteral("/p"), postedBody(true)).rc, -1000);
    {
        // Setting release under the handler's mutex keeps the notification from falling between
        // its check of the flag and its sleep.
        std::lock_guard lock(gate->mutex);
        gate->release = true;
    }
    gate->released.notify_all();
    // Still the first request alone: the post made after shutdown() never reached the server.
    EXPECT_EQ(server.requests().size(), 1u);
    // The client would otherwise stay shut down for the tests that follow in this process.
    HttpClient::initialize();
    client().setBaseUrl(server.url());
}

TEST_F(HttpClientTest, AsyncRequestsRunOffTheCallingThread) {
    server.setHandler([](const ScriptedServer::Request&) { return ScriptedServer::answer("hi"); });
    QFuture<HttpResult> future = client().getAsync(QStringLiteral("/a"));
    HttpResult result;
    QEventLoop loop;
    QObject context;
    // The callback runs in the thread of context, which is this one, so result is not shared
    // between threads; loop.exec() below is what lets it be delivered.
    future.then(&context, [&](const HttpResult& r) {
        result = r;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.data, JsonValue("hi"));
}

TEST(HttpClientSetupTest, InitializeReadsTheOverridesAndStripsCarriageReturns) {
    TestHome home;
    const QString certPath = home.file(QStringLiteral("pinned.crt"));
    QFile file(certPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-----BEGIN CERTIFICATE-----\r\nAAAA\r\n-----END CERTIFICATE-----\r\n");
    // Closing writes out the buffered text before initialize() reads the file.
    file.close();
    // initialize() is what reads both variables, so they have to be set before it is called.
    qputenv("ORBIT_PINNED_CERT", certPath.toUtf8());
    qputenv("ORBIT_SERVICE_URL", "https://sync.example.org:10002");
    HttpClient::initialize();
    EXPECT_EQ(HttpClient::instance().pinnedCertificate(),
              QByteArray("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"));
    EXPECT_EQ(HttpClient::instance().baseUrl(), QUrl(QStringLiteral("https://sync.example.org:10002")));

    // With a file that cannot be read, initialize() must not keep the pin loaded above: it ends up
    // empty and the error is logged.
    qputenv("ORBIT_PINNED_CERT", home.file(QStringLiteral("missing.crt")).toUtf8());
    HttpClient::initialize();
    EXPECT_TRUE(HttpClient::instance().pinnedCertificate().isEmpty());
    EXPECT_TRUE(home.logText().contains(QStringLiteral("(E) FwHttpClient : initialize() - error = ")));
    // The environment belongs to the whole process; left set, the variables would steer each later
    // initialize(), such as the one in the shutdown test.
    qunsetenv("ORBIT_PINNED_CERT");
    qunsetenv("ORBIT_SERVICE_URL");
}
