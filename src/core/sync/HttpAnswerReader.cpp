#include "core/sync/HttpAnswerReader.h"

#include <QList>

namespace orbit {

namespace {

constexpr qsizetype kMaxChunkLineBytes = 1024;

bool isDigits(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool hasToken(const QByteArray& value, const char* token) {
    for (const QByteArray& part : value.split(','))
        if (part.trimmed().toLower() == token)
            return true;
    return false;
}

} // namespace

bool HttpAnswerReader::fail(const QString& reason) {
    state_ = State::Failed;
    error_ = reason;
    pending_.clear();
    return false;
}

bool HttpAnswerReader::feed(const QByteArray& data) {
    if (state_ == State::Failed)
        return false;
    pending_ += data;
    for (;;) {
        switch (state_) {
        case State::Head:
            if (!readHead())
                return state_ != State::Failed;
            break;
        case State::Body:
        case State::ChunkData: {
            const qsizetype take = qsizetype(qMin<qint64>(remaining_, pending_.size()));
            if (take == pending_.size()) {
                body_ += pending_;
                pending_.clear();
            } else {
                body_ += pending_.left(take);
                pending_.remove(0, take);
            }
            remaining_ -= take;
            if (remaining_ > 0)
                return true;
            state_ = state_ == State::Body ? State::Done : State::ChunkEnd;
            break;
        }
        case State::ChunkEnd:
            if (pending_.size() < 2)
                return true;
            if (!pending_.startsWith("\r\n"))
                return fail(QStringLiteral("a chunk of the answer does not end where its size says"));
            pending_.remove(0, 2);
            state_ = State::ChunkSize;
            break;
        case State::ChunkSize:
            if (!readChunkSize())
                return state_ != State::Failed;
            break;
        case State::Trailer:
            if (!readTrailer())
                return state_ != State::Failed;
            break;
        case State::UntilClose:
            body_ += pending_;
            pending_.clear();
            return true;
        case State::Done:
            // Bytes after the answer answer nothing this client asked: the answer stands, but the
            // connection no longer says where the next one would begin.
            if (!pending_.isEmpty())
                keepAlive_ = false;
            pending_.clear();
            return true;
        case State::Failed:
            return false;
        }
    }
}

bool HttpAnswerReader::finishAtClose() {
    if (state_ == State::UntilClose) {
        body_ += pending_;
        pending_.clear();
        keepAlive_ = false;
        state_ = State::Done;
    }
    return state_ == State::Done;
}

bool HttpAnswerReader::readHead() {
    const qsizetype end = pending_.indexOf("\r\n\r\n");
    if (end < 0 || end > kMaxHeadBytes) {
        if (end > kMaxHeadBytes || pending_.size() > kMaxHeadBytes + 4)
            return fail(QStringLiteral("the answer's headers are too large"));
        return false;
    }
    const QList<QByteArray> lines = pending_.left(end).split('\n');
    pending_.remove(0, end + 4);

    // "HTTP/1.1 200 OK"
    const QByteArray statusLine = lines.first().trimmed();
    if (statusLine.size() < 12 || !statusLine.startsWith("HTTP/1.") || statusLine[8] != ' ' ||
        !isDigits(statusLine.mid(9, 3)) || (statusLine.size() > 12 && statusLine[12] != ' '))
        return fail(QStringLiteral("the server's answer is not HTTP/1.x"));
    status_ = statusLine.mid(9, 3).toInt();
    keepAlive_ = statusLine[7] == '1';

    bool chunked = false;
    qint64 length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return fail(QStringLiteral("a header of the answer is malformed"));
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (!isDigits(value) || (length >= 0 && length != value.toLongLong()))
                return fail(QStringLiteral("the answer's length is malformed"));
            length = value.toLongLong();
        } else if (name == "transfer-encoding") {
            chunked = value.toLower().endsWith("chunked");
            if (!chunked)
                return fail(QStringLiteral("the answer's transfer encoding is not supported"));
        } else if (name == "connection") {
            if (hasToken(value, "close"))
                keepAlive_ = false;
            else if (hasToken(value, "keep-alive"))
                keepAlive_ = true;
        } else if (name == "content-encoding" && value.toLower() != "identity") {
            return fail(QStringLiteral("the answer is encoded although none was accepted"));
        }
    }

    if (status_ >= 100 && status_ < 200) {
        if (status_ == 101)
            return fail(QStringLiteral("the server switched protocols"));
        return true; // an interim answer: the real one follows
    }
    if (status_ == 204 || status_ == 304)
        state_ = State::Done;
    else if (chunked)
        state_ = State::ChunkSize;
    else if (length >= 0)
        state_ = length == 0 ? State::Done : State::Body;
    else
        state_ = State::UntilClose;
    remaining_ = length;
    if (state_ == State::UntilClose)
        keepAlive_ = false;
    return true;
}

bool HttpAnswerReader::readChunkSize() {
    const qsizetype end = pending_.indexOf("\r\n");
    if (end < 0 || end > kMaxChunkLineBytes) {
        if (end > kMaxChunkLineBytes || pending_.size() > kMaxChunkLineBytes)
            return fail(QStringLiteral("a chunk size of the answer is malformed"));
        return false;
    }
    QByteArray line = pending_.left(end);
    pending_.remove(0, end + 2);
    if (const qsizetype extension = line.indexOf(';'); extension >= 0)
        line.truncate(extension);
    line = line.trimmed();
    bool ok = false;
    const qint64 size = line.size() <= 15 ? line.toLongLong(&ok, 16) : 0;
    if (!ok || size < 0 || line.startsWith('+') || line.startsWith('-'))
        return fail(QStringLiteral("a chunk size of the answer is malformed"));
    remaining_ = size;
    state_ = size == 0 ? State::Trailer : State::ChunkData;
    return true;
}

bool HttpAnswerReader::readTrailer() {
    const qsizetype end = pending_.indexOf("\r\n");
    if (end < 0) {
        if (pending_.size() > kMaxHeadBytes)
            return fail(QStringLiteral("the answer's trailer is too large"));
        return false;
    }
    pending_.remove(0, end + 2);
    if (end == 0)
        state_ = State::Done;
    return true;
}

} // namespace orbit
