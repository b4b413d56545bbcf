#include "server/LoopbackFixture.h"
#include "server/SlowClient.h"
#include <chrono>
#include <thread>

namespace {

// The whole answer to one raw request, sent from loopback.
std::string rawExchange(int port, const std::string& request) {
    SlowClient client("127.0.0.1", port);
    if (!client.connected() || !client.send(request)) {
        return {};
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!client.closedByServer() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return client.received();
}

std::string preflight(const std::string& origin) {
    return "OPTIONS /hiscore/hs_sync.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (origin.empty() ? std::string() : "Origin: " + origin + "\r\n") +
           "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: content-type, "
           "pragma\r\n\r\n";
}

std::string post(const std::string& origin) {
    const std::string body =
        "--b\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\n<HiScore/>\r\n--b--\r\n";
    return "POST /hiscore/hs_sync.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (origin.empty() ? std::string() : "Origin: " + origin + "\r\n") +
           "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

bool hasLine(const std::string& answer, const std::string& line) {
    return answer.find("\r\n" + line + "\r\n") != std::string::npos;
}

} // namespace

// A page served from another origin exchanges through the browser only if the server lets it:
// the preflight must be answered, and each answer must name the page's origin.
TEST_F(LoopbackTest, OnlyTheAllowedOriginIsAnsweredAcrossOrigins) {
    const std::string page = "http://127.0.0.1:8000";
    ServerProcess server(databasePath(), {"--allow-origin", page});
    ServerProcess closed(databasePath());
    struct Case {
        int port;
        std::string request;
        std::string status;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {server.port(), preflight(page), "HTTP/1.1 204 No Content", true},
        {server.port(), preflight("http://elsewhere.example"), "HTTP/1.1 404 Not Found", false},
        {server.port(), preflight(""), "HTTP/1.1 404 Not Found", false},
        {closed.port(), preflight(page), "HTTP/1.1 404 Not Found", false},
        {server.port(), post(page), "HTTP/1.1 200 OK", true},
        {server.port(), post("http://elsewhere.example"), "HTTP/1.1 200 OK", false},
        {closed.port(), post(page), "HTTP/1.1 200 OK", false},
    };
    for (const Case& c : cases) {
        const std::string answer = rawExchange(c.port, c.request);
        SCOPED_TRACE(c.request.substr(0, c.request.find("\r\n\r\n")));
        EXPECT_EQ(answer.rfind(c.status + "\r\n", 0), 0u) << answer;
        EXPECT_EQ(hasLine(answer, "Access-Control-Allow-Origin: " + page), c.allowed) << answer;
        EXPECT_EQ(answer.find("Access-Control-Allow-Origin: http://elsewhere"), std::string::npos) << answer;
    }
    const std::string allowed = rawExchange(server.port(), preflight(page));
    EXPECT_TRUE(hasLine(allowed, "Access-Control-Allow-Methods: POST")) << allowed;
    EXPECT_NE(allowed.find("Access-Control-Allow-Headers: Content-Type, Pragma"), std::string::npos)
        << allowed;
}

TEST_F(LoopbackTest, AnyOriginWithAStarAndOnlyOriginsAreTaken) {
    ServerProcess server(databasePath(), {"--allow-origin", "*"});
    const std::string answer = rawExchange(server.port(), preflight("https://games.example"));
    EXPECT_TRUE(hasLine(answer, "Access-Control-Allow-Origin: https://games.example")) << answer;
    for (const std::string bad :
         {"games.example", "ftp://games.example", "http://", "http://a.example/page"}) {
        const ServerRun run = runServer({"--allow-origin", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("--allow-origin wants"), std::string::npos) << run.err;
    }
}
