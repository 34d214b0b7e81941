#pragma once

#include "AccountService.h"
#include "ServerSettings.h"
#include "SyncService.h"
#include "TermsLibrary.h"
#include "TlsHttpServer.h"

#include <functional>
#include <memory>
#include <string>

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

    // The part of a client address that limits count against: an IPv4 address, or the /64 network of an
    // IPv6 address (one host usually holds a whole /64).
    static std::string sourceKey(const std::string& address);

private:
    using Action = std::function<ApiResult(const httplib::Request&)>;
    using TokenAction = std::function<ApiResult(const httplib::Request&, const Caller&)>;
    using BodyAction = std::function<ApiResult(const Caller&, const std::string& body)>;
    void route(const std::string& path, Action action);
    void routeWithToken(const std::string& path, TokenAction action);
    void routeUpload(const std::string& path, BodyAction action);
    void answer(const httplib::Request& request, httplib::Response& response, const Action& action);
    std::string source(const httplib::Request& request) const;

    const ServerSettings& settings_;
    AccountService& accounts_;
    SyncService& sync_;
    TermsLibrary& terms_;
    std::unique_ptr<TlsHttpServer> server_;
    int port_ = 0;
};

} // namespace orbit::server
