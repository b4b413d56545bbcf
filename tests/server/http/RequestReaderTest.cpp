#include "http/RequestReader.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using Progress = RequestReader::Progress;

constexpr std::size_t headerLimit = 64;
constexpr std::size_t requestLimit = 64;

HttpSettings smallLimits() {
    HttpSettings settings;
    settings.maxHeaderBytes = headerLimit;
    settings.maxRequestBytes = requestLimit;
    return settings;
}

std::string padded(const std::string& front, std::size_t size, const std::string& back) {
    return front + std::string(size - front.size() - back.size(), 'a') + back;
}

// A request without a body whose header is the given size, its last empty line included.
std::string headerOf(std::size_t size) {
    return padded("GET / HTTP/1.1\r\nX: ", size, "\r\n\r\n");
}

const std::string chunkedHead = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";

// A chunked body of five bytes, its framing and a trailer making up the given size.
std::string chunkedOf(std::size_t size) {
    return padded("5\r\nhello\r\n0\r\nX-T: ", size, "\r\n\r\n");
}

std::string sized(std::size_t contentLength) {
    return "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(contentLength) + "\r\n\r\n";
}

struct Reading {
    Progress progress = Progress::needMore;
    std::size_t received = 0;
    std::size_t used = 0;
};

// The bytes as a socket hands them over in reads of at most `piece` bytes; their end is the
// client's end of the connection.
Reading read(RequestReader& reader, const std::string& bytes, std::size_t piece) {
    Reading reading;
    while (reading.progress == Progress::needMore) {
        const auto space = reader.space();
        if (space.size() == 0) {
            ADD_FAILURE() << "no room for a request that needs more";
            break;
        }
        if (reading.received == bytes.size()) {
            reading.progress = reader.ended();
            break;
        }
        const std::size_t size = std::min({space.size(), piece, bytes.size() - reading.received});
        std::memcpy(space.data(), bytes.data() + reading.received, size);
        reading.received += size;
        reading.progress = reader.received(size);
    }
    reading.used = reading.received - reader.unread();
    return reading;
}

} // namespace

// Everything a request brings counts against its limits, to the byte, whatever pieces the bytes
// come in: the header against the header limit, the rest (the body with its chunk framing and
// extensions, the trailers) against the request limit, and a header shorter than its limit leaves
// the rest no more room. The end of the connection refuses a request begun; a request complete
// leaves what follows it unread.
TEST(RequestReaderTest, EveryByteOfARequestCountsAgainstItsLimitsInAnyPieces) {
    struct Case {
        std::string name;
        std::string bytes;
        Progress progress;
        // A complete request: its length and body.
        std::size_t used = 0;
        std::string body;
    };
    const std::string next = headerOf(30);
    const std::vector<Case> cases = {
        {"a header at its limit", headerOf(headerLimit), Progress::complete, headerLimit, ""},
        {"a header one byte over", headerOf(headerLimit + 1), Progress::tooLarge, 0, ""},
        {"a body at its limit", sized(requestLimit) + std::string(requestLimit, 'b'), Progress::complete,
         sized(requestLimit).size() + requestLimit, std::string(requestLimit, 'b')},
        {"a body declared one byte over, refused before it comes", sized(requestLimit + 1),
         Progress::tooLarge, 0, ""},
        {"chunks and a trailer at the limit", chunkedHead + chunkedOf(requestLimit), Progress::complete,
         chunkedHead.size() + requestLimit, "hello"},
        {"chunks and a trailer one byte over", chunkedHead + chunkedOf(requestLimit + 1), Progress::tooLarge,
         0, ""},
        {"a chunk extension over the limit",
         chunkedHead + "1;" + std::string(requestLimit, 'e') + "\r\nx\r\n0\r\n\r\n", Progress::tooLarge, 0,
         ""},
        {"a chunk size that is no number", chunkedHead + "zz\r\n", Progress::malformed, 0, ""},
        {"the end within the header", "POST / HTTP/1.1\r\nHo", Progress::malformed, 0, ""},
        {"the end within the body", sized(10) + "12345", Progress::malformed, 0, ""},
        {"the end before a byte", "", Progress::closed, 0, ""},
        {"a second request after the first", headerOf(40) + next, Progress::complete, 40, ""},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::numeric_limits<std::size_t>::max()}) {
            SCOPED_TRACE(c.name + ", in reads of at most " + std::to_string(piece) + " bytes");
            const HttpSettings settings = smallLimits();
            RequestReader reader(settings);
            const Reading reading = read(reader, c.bytes, piece);
            EXPECT_EQ(reading.progress, c.progress);
            EXPECT_LE(reading.received, headerLimit + requestLimit);
            if (c.progress == Progress::complete && reading.progress == Progress::complete) {
                EXPECT_EQ(reading.used, c.used);
                EXPECT_EQ(reader.request().body(), c.body);
            }
        }
    }
}
