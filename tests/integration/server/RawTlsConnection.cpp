#include "RawTlsConnection.h"

#include <nlohmann/json.hpp>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orbit::server::test {

RawTlsConnection::RawTlsConnection(int port) {
    sock_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(sock_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(sock_);
        sock_ = -1;
    }
    // Answers must not block a test for ever.
    timeval timeout{30, 0};
    setsockopt(sock_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

RawTlsConnection::~RawTlsConnection() {
    if (ssl_)
        SSL_free(ssl_);
    if (context_)
        SSL_CTX_free(context_);
    if (sock_ >= 0)
        close(sock_);
}

// A partial send counts as failure. MSG_NOSIGNAL turns a write to a closed connection into an
// error return, so no SIGPIPE ends the test program.
bool RawTlsConnection::sendPlain(const std::string& bytes) {
    return sock_ >= 0 && ::send(sock_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool RawTlsConnection::handshake() {
    if (sock_ < 0)
        return false;
    // The tests check the server's behaviour, not its certificate (other tests do that).
    context_ = SSL_CTX_new(TLS_client_method());
    ssl_ = SSL_new(context_);
    SSL_set_fd(ssl_, sock_);
    return SSL_connect(ssl_) == 1;
}

bool RawTlsConnection::send(const std::string& bytes) {
    return ssl_ && SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

std::string RawTlsConnection::receiveAll() {
    std::string answer;
    char buffer[16384];
    for (;;) {
        // The server's close, an error and the 30 s receive timeout all end the loop alike, and
        // the text read so far is returned. Without a TLS session the result is empty.
        const int n = ssl_ ? SSL_read(ssl_, buffer, sizeof buffer) : -1;
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

int RawTlsConnection::resultCode(const std::string& answer) {
    const auto body = answer.find("\r\n\r\n");
    if (body == std::string::npos)
        return -999;
    // With exceptions turned off, malformed JSON becomes a discarded value, which is not an
    // object, so it ends in -999 like a missing or non-integer "rc".
    const auto json = nlohmann::json::parse(answer.substr(body + 4), nullptr, false);
    return json.is_object() && json.contains("rc") && json["rc"].is_number_integer() ? json["rc"].get<int>() : -999;
}

bool RawTlsConnection::closedByServer(int milliseconds) {
    pollfd entry{sock_, POLLIN, 0};
    if (poll(&entry, 1, milliseconds) <= 0)
        return false;
    char byte = 0;
    const ssize_t n = recv(sock_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    // End of stream or a reset; a TLS alert before the close also counts as the server's doing.
    return n <= 0 || (entry.revents & (POLLHUP | POLLERR)) != 0 || n == 1;
}

} // namespace orbit::server::test
