/*
 * Maps request paths to account, sync and terms calls and wraps each result in a JSON envelope.
 * bind() comes first: it creates the TLS server, installs handlers and routes and takes the port;
 * run() then serves until stop(). A request passes the pre-routing check, then its route's lambda,
 * then answer(), which runs the action, turns exceptions into a result code, delays refusals and
 * logs. Token routes authenticate before their action, and uploads do so before reading the body.
 * Settings and services are held by reference and must outlive this object.
 */
#include "SyncHttpServer.h"

#include "ServerLog.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace orbit::server {

namespace {

// A missing parameter reads as an empty string, so the actions cannot tell it from one sent empty.
std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

// A device's push documents stop near 2 MB; one record may take a document past that.
constexpr uint64_t kReservedBodyBytes = 4 * 1024 * 1024;

// The data is spliced in unescaped, so it must already be JSON text: code 3 with "null" gives
// {"rc":3,"data":null}.
std::string envelope(int code, const std::string& data) {
    return "{\"rc\":" + std::to_string(code) + ",\"data\":" + data + "}";
}

// A Transfer-Encoding header counts as a body whatever its value, since such a request need not
// state a length.
bool expectsBody(const httplib::Request& request) {
    return request.has_header("Transfer-Encoding") ||
           (request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0");
}

} // namespace

SyncHttpServer::SyncHttpServer(const ServerSettings& settings, AccountService& accounts, SyncService& sync,
                               TermsLibrary& terms)
    : settings_(settings), accounts_(accounts), sync_(sync), terms_(terms) {}

SyncHttpServer::~SyncHttpServer() = default;

std::string SyncHttpServer::sourceKey(const std::string& address) {
    in6_addr v6{};
    // Text that is not IPv6, a plain IPv4 address included, is its own key.
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return address;
    // An IPv4 address written as IPv6 (::ffff:a.b.c.d) stays that address.
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(mapped, mapped + 12, v6.s6_addr)) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, v6.s6_addr + 12, text, sizeof text);
        return text;
    }
    // Clearing the last 8 of the 16 bytes gives all hosts of one network the same key:
    // a:b:c:d:1:2:3:4 becomes a:b:c:d::/64.
    std::fill(v6.s6_addr + 8, v6.s6_addr + 16, 0);
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

std::string SyncHttpServer::source(const httplib::Request& request) const {
    return sourceKey(request.remote_addr);
}

// The common end of all routes, GET and upload alike. The outcome travels as the envelope's code,
// and the HTTP status is not touched here.
void SyncHttpServer::answer(const httplib::Request& request, httplib::Response& response, const Action& action) {
    const auto started = std::chrono::steady_clock::now();
    ApiResult result;
    try {
        result = action(request);
    } catch (const std::exception& e) {
        // The exception's text goes to the log alone; the client sees just the failure code.
        ServerLog::error(request.path + " failed: " + e.what());
        result = ApiResult::fail(rc::ServerFailure);
    }
    // Every refusal takes equally long, whatever was checked before it: a six-digit password or a
    // four-digit code cannot be probed faster than this, and timing tells nothing. The answer waits on
    // the server's timer thread; this request thread goes on with other requests.
    RequestContext* context = TlsHttpServer::currentRequest();
    // The due time counts from the start, so work already done is part of it: with a delay of 1000
    // ms, a check that took 300 ms leaves about 700 ms to wait. Server failures are answered
    // without this delay.
    if (result.rc != rc::Ok && result.rc != rc::ServerFailure && settings_.failureDelayMs > 0 && context)
        context->answerAt(started + std::chrono::milliseconds(settings_.failureDelayMs));
    // Asked after the action has run, because upload actions call closeAfter() while they work.
    if (context && context->closing())
        response.set_header("Connection", "close");
    response.set_content(envelope(result.rc, result.data), "application/json; charset=utf-8");

    // The address is logged only in its checked form (never raw input); passwords, tokens and codes never.
    const auto email = AccountService::normalizeEmail(param(request, "uid"));
    // This measures the work on this thread; the wait of a delayed refusal is not in the logged
    // time.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    ServerLog::info(request.method + " " + request.path + (email ? " uid=" + *email : std::string()) +
                    " rc=" + std::to_string(result.rc) + " " + std::to_string(ms.count()) + " ms");
}

// Registers a GET handler. server_ must exist by now, and the stored lambda keeps this pointer, so
// the object must stay in place while the server runs.
void SyncHttpServer::route(const std::string& path, Action action) {
    server_->Get(path,
                 [this, action = std::move(action)](const httplib::Request& request, httplib::Response& response) {
                     answer(request, response, action);
                 });
}

// Wraps the action in a token check and hands it to route(), so a failed check passes through
// answer() and is delayed like other refusals. The action runs only with a caller that
// authenticate() accepted.
void SyncHttpServer::routeWithToken(const std::string& path, TokenAction action) {
    route(path, [this, action = std::move(action)](const httplib::Request& request) {
        Caller caller;
        const int code = accounts_.authenticate(param(request, "uid"), param(request, "token"), caller);
        if (code != rc::Ok)
            return ApiResult::fail(code);
        return action(request, caller);
    });
}

// Registers a POST handler of the kind that gets a reader instead of a finished body, which leaves
// it to this code when, and whether, the body is read.
void SyncHttpServer::routeUpload(const std::string& path, BodyAction action) {
    server_->Post(path, [this, path, action = std::move(action)](const httplib::Request& request,
                                                                 httplib::Response& response,
                                                                 const httplib::ContentReader& reader) {
        answer(request, response, [&](const httplib::Request&) {
            RequestContext* context = TlsHttpServer::currentRequest();
            // The token is checked before a byte of the body is read, and the body is read only up to
            // what a full push can need.
            Caller caller;
            const int code = accounts_.authenticate(param(request, "uid"), param(request, "token"), caller);
            if (code != rc::Ok) {
                // The unread body is still on the connection and would be taken for the start of
                // the next request, so the connection must end with this answer.
                if (context)
                    context->closeAfter();
                return ApiResult::fail(code);
            }
            // Stays 0 when the header is absent, not a number or past 64 bits. The announced size
            // is therefore only a first check, and the reader below counts the real bytes.
            uint64_t announced = 0;
            const std::string length = request.get_header_value("Content-Length");
            std::from_chars(length.data(), length.data() + length.size(), announced);
            const auto limit = static_cast<uint64_t>(settings_.maxBodyBytes);
            if (announced > limit) {
                if (context)
                    context->closeAfter();
                ServerLog::info(path + " (" + caller.email + "): body of " + length + " bytes refused");
                return ApiResult::fail(rc::InvalidType);
            }
            // The time allowed grows with the announced size: 3,000,000 bytes at 50,000 bytes per
            // second add 60,000 ms to the base. The rate must not be 0. Multiplying first keeps
            // the milliseconds, and the check above has already bounded the size.
            if (context)
                context->extendDeadline(std::chrono::steady_clock::now() +
                                        std::chrono::seconds(settings_.requestSeconds) +
                                        std::chrono::milliseconds(
                                            announced * 1000 / static_cast<uint64_t>(settings_.uploadBytesPerSecond)));
            std::string body;
            // Grown by appending, a body of megabytes would be copied to fresh pages a dozen times. The room
            // is taken as announced, but only up to what a device's push sends: an announcement alone
            // (its bytes may never come) does not make the server hold the whole limit.
            body.reserve(static_cast<std::size_t>(std::min<uint64_t>(announced, kReservedBodyBytes)));
            bool tooLarge = false;
            const bool complete = reader([&](const char* data, size_t size) {
                // Checked before appending, so the body never grows past the limit, while one of
                // exactly that size is accepted. Returning false makes the reader stop.
                if (body.size() + size > limit) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, size);
                return true;
            });
            // The reader reports false both when stopped here and when the body broke off;
            // tooLarge tells the two apart. Either way the rest of the body is unread.
            if (tooLarge || !complete) {
                if (context)
                    context->closeAfter();
                return ApiResult::fail(tooLarge ? rc::InvalidType : rc::EmptyData);
            }
            return action(caller, body);
        });
    });
}

bool SyncHttpServer::bind(const std::string& certFile, const std::string& keyFile, std::string& error) {
    TlsHttpServer::Limits limits;
    limits.requestSeconds = settings_.requestSeconds;
    limits.bytesPerSecond = settings_.uploadBytesPerSecond;
    limits.keepAliveSeconds = settings_.keepAliveSeconds;
    limits.keepAliveRequests = settings_.keepAliveRequests;
    limits.proxyProtocol = settings_.proxyProtocol;
    limits.maxDeferredAnswers = settings_.maxDeferredAnswers;
    server_ = std::make_unique<TlsHttpServer>(limits);
    if (!server_->loadCertificate(certFile, keyFile, error))
        return false;
    const int threads = settings_.threads;
    // httplib calls this when it starts to listen and owns the pool it gets. The thread count is
    // captured by value because the lambda outlives this call.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server_->set_payload_max_length(static_cast<size_t>(settings_.maxBodyBytes));
    server_->set_tcp_nodelay(true);
    // Only the two uploads read a body, after their token is checked; any other request with one is
    // refused before the body is read.
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // These paths must match the routeUpload() calls below: an upload route missing here would
        // have its requests refused as soon as they carry a body.
        if (request.method == "POST" &&
            (request.path == "/syncData/pushDataChange" || request.path == "/syncData/pullDataChange"))
            return httplib::Server::HandlerResponse::Unhandled;
        if (!expectsBody(request))
            return httplib::Server::HandlerResponse::Unhandled;
        if (RequestContext* context = TlsHttpServer::currentRequest())
            context->closeAfter();
        // Set by hand, since a request handled here never reaches answer(), which otherwise adds
        // this header.
        response.set_header("Connection", "close");
        response.set_content(envelope(rc::UnknownRequest, "null"), "application/json; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 404)
            response.status = 200; // the client reads unknown requests from the envelope
        // Other error statuses keep their number but get the same envelope, so the body stays
        // parseable.
        response.set_content(envelope(rc::UnknownRequest, "null"), "application/json; charset=utf-8");
    });
    // Covers what answer() does not catch, such as an exception not derived from std::exception.
    server_->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            ServerLog::error(request.path + " failed");
            response.status = 200;
            response.set_content(envelope(rc::ServerFailure, "null"), "application/json; charset=utf-8");
        });

    // These four account routes have no token, so the account service gets the source key in place
    // of a Caller.
    route("/user/login",
          [this](const httplib::Request& r) { return accounts_.login(param(r, "uid"), param(r, "pwd"), source(r)); });
    route("/user/signup", [this](const httplib::Request& r) {
        return accounts_.signup(param(r, "uid"), param(r, "pwd"), param(r, "authCode"), source(r));
    });
    route("/auth/getAuthCode",
          [this](const httplib::Request& r) { return accounts_.requestCode(param(r, "uid"), source(r)); });
    route("/user/resetPwd", [this](const httplib::Request& r) {
        return accounts_.resetPassword(param(r, "uid"), param(r, "pwd"), param(r, "authCode"), source(r));
    });
    routeWithToken("/user/getAccountInfo", [this](const httplib::Request& r, const Caller& caller) {
        return accounts_.accountInfo(caller, param(r, "token"));
    });
    routeWithToken("/user/changeInfo", [this](const httplib::Request& r, const Caller& caller) {
        return accounts_.changeInfo(caller, param(r, "token"), param(r, "userName"), param(r, "pwd"));
    });
    routeWithToken("/user/unregister",
                   [this](const httplib::Request&, const Caller& caller) { return accounts_.unregister(caller); });
    routeUpload("/syncData/pushDataChange",
                [this](const Caller& caller, const std::string& body) { return sync_.push(caller, body); });
    routeUpload("/syncData/pullDataChange",
                [this](const Caller& caller, const std::string& body) { return sync_.pull(caller, body); });
    route("/software/getLatestVersion", [this](const httplib::Request&) {
        return ApiResult{rc::Ok, std::to_string(settings_.latestVersion)};
    });
    // Dumping the text as a JSON string quotes and escapes it for the envelope. The replace mode
    // substitutes invalid UTF-8, where the default would throw and turn the answer into a server
    // failure.
    route("/software/getServiceTerms", [this](const httplib::Request& r) {
        return ApiResult{rc::Ok, nlohmann::json(terms_.text("service", param(r, "locale")))
                                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    });
    route("/software/getPrivacyTerms", [this](const httplib::Request& r) {
        return ApiResult{rc::Ok, nlohmann::json(terms_.text("privacy", param(r, "locale")))
                                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    });

    // With port 0 the system chooses, and the port it returns is kept for port(); a value of 0 or
    // less means the bind failed.
    if (settings_.port == 0) {
        port_ = server_->bind_to_any_port(settings_.host);
        if (port_ <= 0) {
            error = "cannot listen on " + settings_.host;
            return false;
        }
    } else {
        if (!server_->bind_to_port(settings_.host, settings_.port)) {
            error = "cannot listen on " + settings_.host + ":" + std::to_string(settings_.port);
            return false;
        }
        port_ = settings_.port;
    }
    return true;
}

// Blocks until stop() is called, so stop() has to come from another thread. Needs a bind() that
// returned true.
void SyncHttpServer::run() {
    server_->listen_after_bind();
}

void SyncHttpServer::stop() {
    // There is no server before bind(), and stopping then does nothing.
    if (server_)
        server_->stop();
}

} // namespace orbit::server
