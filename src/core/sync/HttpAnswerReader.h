#pragma once

#include <QByteArray>
#include <QString>

namespace orbit {

// Reads one HTTP/1.x answer from the bytes of a connection as they arrive: the status line and headers,
// then a body delimited by Content-Length, by chunks, or by the close of the connection. Interim (1xx)
// answers are passed over. The server is not trusted: headers are bounded in size, and anything that is
// not HTTP ends the reading with a reason.
class HttpAnswerReader {
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    // False when the bytes are not a valid answer (error() says why). Bytes after a complete answer are
    // dropped, and the connection is not kept.
    bool feed(const QByteArray& data);
    // The connection closed: an answer delimited by the close is complete now. Whether it is complete.
    bool finishAtClose();

    bool isComplete() const { return state_ == State::Done; }
    int status() const { return status_; }
    QByteArray takeBody() { return std::move(body_); }
    // Whether the server lets the connection serve another request.
    bool keepsConnection() const { return isComplete() && keepAlive_; }
    const QString& error() const { return error_; }

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Done, Failed };

    bool fail(const QString& reason);
    bool readHead();
    bool readChunkSize();
    bool readTrailer();

    State state_ = State::Head;
    QByteArray pending_; // bytes not read yet
    QByteArray body_;
    int status_ = 0;
    qint64 remaining_ = 0;
    bool keepAlive_ = true;
    QString error_;
};

} // namespace orbit
