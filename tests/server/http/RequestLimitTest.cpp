#include "server/LoopbackFixture.h"
#include "server/SlowClient.h"
#include <fstream>
#include <iostream>
#include <poll.h>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// A line of /proc/PID/status in KiB, such as "VmHWM:" (the most the process ever held resident).
std::size_t statusKiB(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key, 0) == 0) {
            return std::stoul(line.substr(key.size()));
        }
    }
    return 0;
}

const std::string chunkedHead =
    "POST /hiscore/hs_sync.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";

// What the server answered to a request of a head, then a piece repeated up to the given size,
// then a tail; the client stops sending once an answer has come.
struct Outcome {
    std::string answer;
    std::size_t sentBeforeAnswer = 0;
};

Outcome send(int port, const std::string& head, const std::string& piece, std::size_t size,
             const std::string& tail) {
    SlowClient client("127.0.0.1", port);
    // A small send buffer, so that what the client has sent is about what the server has read.
    const int sendBuffer = 64 * 1024;
    setsockopt(client.descriptor(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    Outcome outcome;
    client.send(head);
    std::string block;
    while (!piece.empty() && block.size() < 64 * 1024) {
        block += piece;
    }
    auto answered = [&client] {
        pollfd entry{client.descriptor(), POLLIN, 0};
        return poll(&entry, 1, 0) > 0;
    };
    while (outcome.sentBeforeAnswer < size && !answered() && client.send(block)) {
        outcome.sentBeforeAnswer += block.size();
    }
    if (!answered()) {
        client.send(tail);
    }
    client.awaitClose(20s);
    outcome.answer = client.received();
    return outcome;
}

} // namespace

// Chunk extensions and trailers are part of the request: however they come (one large trailer,
// many small ones, a long extension, extensions on many small chunks), the request is refused as
// soon as it passes the limit, and the server's memory stays bounded.
TEST_F(LoopbackTest, TrailersAndChunkExtensionsCountAgainstTheRequestLimit) {
    ServerProcess server(databasePath());
    ASSERT_GT(server.port(), 0);
    const std::size_t started = statusKiB(server.pid(), "VmRSS:");
    struct Case {
        std::string name;
        std::string head;
        std::string piece;
        std::size_t size;
        std::string tail;
    };
    const std::vector<Case> cases = {
        {"one large trailer", chunkedHead + "5\r\nhello\r\n0\r\nX-Large: ", "a", 100 * mebibyte, "\r\n\r\n"},
        {"many small trailers", chunkedHead + "5\r\nhello\r\n0\r\n", "X-Small: a\r\n", 16 * mebibyte, "\r\n"},
        {"a long chunk extension", chunkedHead + "5;x=", "e", 100 * mebibyte, "\r\nhello\r\n0\r\n\r\n"},
        {"extensions on many chunks", chunkedHead, "1;" + std::string(1000, 'e') + "\r\nx\r\n", 16 * mebibyte,
         "0\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = send(server.port(), c.head, c.piece, c.size, c.tail);
        const bool refused =
            outcome.answer.rfind("HTTP/1.1 413 ", 0) == 0 || outcome.answer.rfind("HTTP/1.1 400 ", 0) == 0;
        EXPECT_TRUE(refused) << c.name << ": " << outcome.answer.substr(0, 40);
        EXPECT_LT(outcome.sentBeforeAnswer, 4 * mebibyte) << c.name;
        std::cout << c.name << ": answered \"" << outcome.answer.substr(0, outcome.answer.find('\r'))
                  << "\" after " << outcome.sentBeforeAnswer / 1024 << " KiB sent\n";
    }
    const std::size_t peak = statusKiB(server.pid(), "VmHWM:");
    EXPECT_LT(peak, started + 64 * 1024) << "KiB";
    std::cout << "server resident: " << started / 1024 << " MiB at the start, at most " << peak / 1024
              << " MiB\n";
}

// With a larger limit a trailer field may be longer than the HTTP library holds a field (64 KiB):
// the request is refused, and the server goes on.
TEST_F(LoopbackTest, ATrailerFieldTooLongForTheLibraryIsRefused) {
    ServerProcess server(databasePath(), {"--max-request-bytes", "1048576"});
    ASSERT_GT(server.port(), 0);
    const Outcome outcome =
        send(server.port(), chunkedHead + "5\r\nhello\r\n0\r\nX-Long: ", "a", 100 * 1024, "\r\n\r\n");
    EXPECT_EQ(outcome.answer.rfind("HTTP/1.1 413 ", 0), 0u) << outcome.answer.substr(0, 40);
    auto ann = client("a", server.port());
    synchronise("a", *ann);
    EXPECT_EQ(ann->clientGuid().size(), 32u);
}

// The server's own limit of 64 KiB for a body, not the HTTP library's default of 1 MiB.
TEST_F(LoopbackTest, ABodyOverSixtyFourKiBIsRefused) {
    ServerProcess server(databasePath());
    ASSERT_GT(server.port(), 0);
    struct Case {
        std::string head;
        std::string body;
        std::string status;
    };
    const std::string sized = "POST /hiscore/hs_sync.php HTTP/1.1\r\nHost: x\r\nContent-Length: ";
    const std::vector<Case> cases = {
        {sized + "100000\r\n\r\n", std::string(100000, 'x'), "413"},
        {sized + "65537\r\n\r\n", std::string(65537, 'x'), "413"},
        {sized + "65536\r\n\r\n", std::string(65536, 'x'), "200"},
        {chunkedHead, "10001\r\n" + std::string(65537, 'x') + "\r\n0\r\n\r\n", "413"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = send(server.port(), c.head + c.body, "", 0, "");
        EXPECT_EQ(outcome.answer.substr(0, 13), "HTTP/1.1 " + c.status + " ") << c.head;
    }
}
