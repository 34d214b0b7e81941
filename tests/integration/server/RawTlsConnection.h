#pragma once

#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace orbit::server::test {

// A client connection to the test server at the byte level: what a balancer or a misbehaving client
// sends (a PROXY line, a request trickled byte by byte), then TLS and plain HTTP text.
class RawTlsConnection {
public:
    explicit RawTlsConnection(int port);
    ~RawTlsConnection();
    RawTlsConnection(const RawTlsConnection&) = delete;
    RawTlsConnection& operator=(const RawTlsConnection&) = delete;

    bool connected() const { return sock_ >= 0; }
    // Sends bytes before TLS (the PROXY protocol line).
    bool sendPlain(const std::string& bytes);
    bool handshake();
    bool send(const std::string& bytes);
    // The whole answer of a request sent with "Connection: close" (until the server closes), or "" on
    // failure.
    std::string receiveAll();
    // The JSON envelope's "rc" of an HTTP answer, or -999.
    static int resultCode(const std::string& answer);
    // Whether the server has closed the connection (waits up to `milliseconds` for a sign of it).
    bool closedByServer(int milliseconds);

private:
    int sock_ = -1;
    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
};

} // namespace orbit::server::test
