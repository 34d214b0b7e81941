#include "SyncHttpServer.h"

#include "ServerLog.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace orbit::server {

namespace {

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

std::string envelope(int code, const std::string& data) {
    return "{\"rc\":" + std::to_string(code) + ",\"data\":" + data + "}";
}

} // namespace

SyncHttpServer::SyncHttpServer(const ServerSettings& settings, AccountService& accounts, SyncService& sync,
                               TermsLibrary& terms)
    : settings_(settings), accounts_(accounts), sync_(sync), terms_(terms) {}

SyncHttpServer::~SyncHttpServer() = default;

void SyncHttpServer::answer(const httplib::Request& request, httplib::Response& response, const Action& action) {
    const auto started = std::chrono::steady_clock::now();
    ApiResult result;
    try {
        result = action(request);
    } catch (const std::exception& e) {
        ServerLog::error(request.path + " failed: " + e.what());
        result = ApiResult::fail(rc::ServerFailure);
    }
    // Every refusal takes equally long, whatever was checked before it: a six-digit password or a
    // four-digit code cannot be probed faster than this, and timing tells nothing.
    if (result.rc != rc::Ok && result.rc != rc::ServerFailure && settings_.failureDelayMs > 0)
        std::this_thread::sleep_until(started + std::chrono::milliseconds(settings_.failureDelayMs));
    response.set_content(envelope(result.rc, result.data), "application/json; charset=utf-8");

    // The address is logged only in its checked form (never raw input); passwords, tokens and codes never.
    const auto email = AccountService::normalizeEmail(param(request, "uid"));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    ServerLog::info(request.method + " " + request.path + (email ? " uid=" + *email : std::string()) +
                    " rc=" + std::to_string(result.rc) + " " + std::to_string(ms.count()) + " ms");
}

void SyncHttpServer::route(bool post, const std::string& path, Action action) {
    auto handler = [this, action = std::move(action)](const httplib::Request& request, httplib::Response& response) {
        answer(request, response, action);
    };
    if (post)
        server_->Post(path, handler);
    else
        server_->Get(path, handler);
}

void SyncHttpServer::routeWithToken(bool post, const std::string& path, TokenAction action) {
    route(post, path, [this, action = std::move(action)](const httplib::Request& request) {
        Caller caller;
        const int code = accounts_.authenticate(param(request, "uid"), param(request, "token"), caller);
        if (code != rc::Ok)
            return ApiResult::fail(code);
        return action(request, caller);
    });
}

bool SyncHttpServer::bind(const std::string& certFile, const std::string& keyFile, std::string& error) {
    server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    if (!server_->is_valid()) {
        error = "cannot load the certificate " + certFile + " or its key";
        return false;
    }
    const int threads = settings_.threads;
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server_->set_keep_alive_max_count(1000);
    server_->set_keep_alive_timeout(5);
    server_->set_read_timeout(60);
    server_->set_write_timeout(60);
    server_->set_payload_max_length(64u * 1024 * 1024);
    server_->set_tcp_nodelay(true);
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 404)
            response.status = 200; // the client reads unknown requests from the envelope
        response.set_content(envelope(rc::UnknownRequest, "null"), "application/json; charset=utf-8");
    });
    server_->set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            ServerLog::error(request.path + " failed");
            response.status = 200;
            response.set_content(envelope(rc::ServerFailure, "null"), "application/json; charset=utf-8");
        });

    route(false, "/user/login",
          [this](const httplib::Request& r) { return accounts_.login(param(r, "uid"), param(r, "pwd")); });
    route(false, "/user/signup", [this](const httplib::Request& r) {
        return accounts_.signup(param(r, "uid"), param(r, "pwd"), param(r, "authCode"));
    });
    route(false, "/auth/getAuthCode",
          [this](const httplib::Request& r) { return accounts_.requestCode(param(r, "uid")); });
    route(false, "/user/resetPwd", [this](const httplib::Request& r) {
        return accounts_.resetPassword(param(r, "uid"), param(r, "pwd"), param(r, "authCode"));
    });
    routeWithToken(false, "/user/getAccountInfo", [this](const httplib::Request& r, const Caller& caller) {
        return accounts_.accountInfo(caller, param(r, "token"));
    });
    routeWithToken(false, "/user/changeInfo", [this](const httplib::Request& r, const Caller& caller) {
        return accounts_.changeInfo(caller, param(r, "token"), param(r, "userName"), param(r, "pwd"));
    });
    routeWithToken(false, "/user/unregister",
                   [this](const httplib::Request&, const Caller& caller) { return accounts_.unregister(caller); });
    routeWithToken(true, "/syncData/pushDataChange",
                   [this](const httplib::Request& r, const Caller& caller) { return sync_.push(caller, r.body); });
    routeWithToken(true, "/syncData/pullDataChange",
                   [this](const httplib::Request& r, const Caller& caller) { return sync_.pull(caller, r.body); });
    route(false, "/software/getLatestVersion", [this](const httplib::Request&) {
        return ApiResult{rc::Ok, std::to_string(settings_.latestVersion)};
    });
    route(false, "/software/getServiceTerms", [this](const httplib::Request& r) {
        return ApiResult{rc::Ok, nlohmann::json(terms_.text("service", param(r, "locale")))
                                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    });
    route(false, "/software/getPrivacyTerms", [this](const httplib::Request& r) {
        return ApiResult{rc::Ok, nlohmann::json(terms_.text("privacy", param(r, "locale")))
                                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
    });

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

void SyncHttpServer::run() {
    server_->listen_after_bind();
}

void SyncHttpServer::stop() {
    if (server_)
        server_->stop();
}

} // namespace orbit::server
