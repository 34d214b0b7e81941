#pragma once

#include "AccountService.h"
#include "ServerSettings.h"
#include "SyncService.h"
#include "TermsLibrary.h"

#include <functional>
#include <memory>
#include <string>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
} // namespace httplib

namespace orbit::server {

// The HTTPS front: the request paths of the client, each answered with {"rc": …, "data": …}.
class SyncHttpServer {
public:
    SyncHttpServer(const ServerSettings& settings, AccountService& accounts, SyncService& sync, TermsLibrary& terms);
    ~SyncHttpServer();

    // Loads the certificate and binds the address; port 0 picks a free port (see port()).
    bool bind(const std::string& certFile, const std::string& keyFile, std::string& error);
    int port() const { return port_; }
    void run();
    void stop();

private:
    using Action = std::function<ApiResult(const httplib::Request&)>;
    using TokenAction = std::function<ApiResult(const httplib::Request&, const Caller&)>;
    void route(bool post, const std::string& path, Action action);
    void routeWithToken(bool post, const std::string& path, TokenAction action);
    void answer(const httplib::Request& request, httplib::Response& response, const Action& action);

    const ServerSettings& settings_;
    AccountService& accounts_;
    SyncService& sync_;
    TermsLibrary& terms_;
    std::unique_ptr<httplib::SSLServer> server_;
    int port_ = 0;
};

} // namespace orbit::server
