/*
 * Feeds hand-written HTTP answers to HttpAnswerReader and checks what it makes of them: status,
 * body, whether the connection can be used again, or the reason for a refusal. A table of cases
 * drives one parameterized test, which feeds bytes until the reader refuses them, reports the
 * close where the case has one, and only then asks for results. A separate test covers the limit
 * on the size of the headers. No socket is involved, so the pieces and the moment of the close are
 * exactly what the test chooses.
 */
#include "core/sync/HttpAnswerReader.h"

#include <gtest/gtest.h>

using namespace orbit;

namespace {

// One answer and the reading expected of it. status, keepsConnection and body are compared only
// when complete is true; incomplete cases carry 0, false and "" as fillers. bytes is taken up to
// its first NUL, so a case cannot hold a zero byte.
struct ReaderCase {
    const char* name;
    const char* bytes;
    bool closed; // the connection closes after the bytes
    bool complete;
    int status;
    const char* body;
    bool keepsConnection;
    const char* error; // part of the reason when the bytes are refused ("" when they are not)
};

class HttpAnswerReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// Every case is read twice: in one piece, and a byte at a time, as a slow link delivers it; both readings
// must agree.
TEST_P(HttpAnswerReaderTest, ReadsTheAnswerWhateverThePieces) {
    const ReaderCase& c = GetParam();
    const QByteArray bytes(c.bytes);
    for (const bool bytewise : {false, true}) {
        SCOPED_TRACE(bytewise ? "a byte at a time" : "in one piece");
        // Each pass needs its own reader: it keeps state between feeds, and a refusal is final.
        HttpAnswerReader reader;
        bool accepted = true;
        if (bytewise) {
            // The loop stops at the first refusal because accepted is overwritten by each feed.
            for (qsizetype i = 0; i < bytes.size() && accepted; ++i)
                accepted = reader.feed(bytes.mid(i, 1));
        } else {
            accepted = reader.feed(bytes);
        }
        // The close completes UntilTheClose, which announces no length, but leaves
        // CutBeforeTheBodyEnds incomplete with 5 of its 10 bytes.
        if (accepted && c.closed)
            reader.finishAtClose();
        EXPECT_EQ(accepted, *c.error == '\0');
        // For accepted cases this holds with whatever text, since every string contains the empty
        // one; the check above covers them.
        EXPECT_TRUE(reader.error().contains(QString::fromLatin1(c.error))) << reader.error().toStdString();
        ASSERT_EQ(reader.isComplete(), c.complete);
        if (!c.complete)
            continue;
        EXPECT_EQ(reader.status(), c.status);
        EXPECT_EQ(reader.keepsConnection(), c.keepsConnection);
        EXPECT_EQ(reader.takeBody(), QByteArray(c.body));
    }
}

// Chunk sizes are hexadecimal: A announces the ten bytes 0123456789. In Chunks, sizes 5 and 1 add
// up to hello!, ;ext=1 is skipped and size 0 ends the body. MoreThanTheAnswer still completes with
// x, but the y left over means that the connection is not kept.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpAnswerReaderTest,
    ::testing::Values(
        ReaderCase{"ContentLength", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, true, 200, "hello",
                   true, ""},
        ReaderCase{"HeaderNamesInAnyCase", "HTTP/1.1 200 OK\r\ncontent-LENGTH:3\r\nCONNECTION: Keep-Alive\r\n\r\nabc",
                   false, true, 200, "abc", true, ""},
        ReaderCase{"WaitsForTheWholeBody", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", false, false, 0, "",
                   false, ""},
        ReaderCase{"CutBeforeTheBodyEnds", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", true, false, 0, "",
                   false, ""},
        ReaderCase{"Chunks",
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n1;ext=1\r\n!\r\n0\r\n\r\n",
                   false, true, 200, "hello!", true, ""},
        ReaderCase{"ChunksWithTrailer",
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n", false,
                   true, 200, "0123456789", true, ""},
        ReaderCase{"UntilTheClose", "HTTP/1.1 200 OK\r\n\r\nto the end", true, true, 200, "to the end", false, ""},
        ReaderCase{"InterimAnswerPassedOver",
                   "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok", false, true, 201,
                   "ok", true, ""},
        ReaderCase{"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", false, true, 204, "", true, ""},
        ReaderCase{"ErrorStatusWithBody", "HTTP/1.1 503 Busy\r\nContent-Length: 4\r\n\r\nbusy", false, true, 503,
                   "busy", true, ""},
        ReaderCase{"ServerClosesAfterwards", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n\r\nx",
                   false, true, 200, "x", false, ""},
        ReaderCase{"Http10ClosesUnlessKeptAlive", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx", false, true, 200,
                   "x", false, ""},
        ReaderCase{"NotHttp", "SSH-2.0-OpenSSH\r\n\r\n", false, false, 0, "", false, "not HTTP"},
        ReaderCase{"MalformedHeader", "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", false, false, 0, "", false,
                   "malformed"},
        ReaderCase{"SignedLength", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, false, 0, "", false,
                   "length"},
        ReaderCase{"TwoLengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxx", false, false, 0,
                   "", false, "length"},
        ReaderCase{"BadChunkSize", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, false, 0, "",
                   false, "chunk size"},
        ReaderCase{"ChunkLongerThanItsSize",
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n", false, false, 0, "",
                   false, "does not end"},
        ReaderCase{"CompressedAlthoughNotAccepted", "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n", false, false,
                   0, "", false, "encoded"},
        ReaderCase{"MoreThanTheAnswer", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nxy", false, true, 200, "x", false,
                   ""},
        ReaderCase{"ProtocolSwitch", "HTTP/1.1 101 Switching Protocols\r\n\r\n", false, false, 0, "", false,
                   "switched"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpAnswerReaderLimits, HeadersBeyondTheLimitAreRefusedBeforeTheyEnd) {
    HttpAnswerReader reader;
    // X-Filler never gets its line end, so the reader has to count bytes instead of waiting for
    // the blank line.
    ASSERT_TRUE(reader.feed("HTTP/1.1 200 OK\r\nX-Filler: "));
    bool accepted = true;
    const QByteArray filler(4096, 'a');
    // The bound lies one piece beyond kMaxHeadBytes, so the limit is passed whatever its value,
    // and a reader that never refuses still ends the loop, with accepted left true.
    for (qsizetype sent = 0; accepted && sent <= HttpAnswerReader::kMaxHeadBytes + filler.size(); sent += filler.size())
        accepted = reader.feed(filler);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(reader.error().contains(QStringLiteral("too large")));
    EXPECT_FALSE(reader.feed("\r\n\r\n")); // refused for good
}

} // namespace
