#include "http/RequestHandler.h"
#include "ServerOptions.h"
#include "protocol/SyncService.h"
#include "store/HiScoreStore.h"
#include "support/FileFolderTest.h"
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace http = boost::beast::http;

std::string preflight(const std::string& origin) {
    return "OPTIONS /hiscore/hs_sync.php HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (origin.empty() ? std::string() : "Origin: " + origin + "\r\n") +
           "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: content-type, "
           "pragma\r\n\r\n";
}

// A fresh game's first exchange: no identity yet, and its three empty tables.
const std::string freshGame = "<HiScore product_id=\"2\" num_modes=\"3\" max_length=\"10\" "
                              "checksum=\"f3d131c9f85742ae669b9070ea676405\">\r\n</HiScore>\r\n";

std::string post(const std::string& origin, const std::string& path = "/hiscore/hs_sync.php",
                 const std::string& field = "text", const std::string& text = "<HiScore/>") {
    const std::string body =
        "--b\r\nContent-Disposition: form-data; name=\"" + field + "\"\r\n\r\n" + text + "\r\n--b--\r\n";
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (origin.empty() ? std::string() : "Origin: " + origin + "\r\n") +
           "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string errorAnswer(const std::string& message) {
    return "<ServerAnswer>\r\n<Error msg=\"" + message + "\"/>\r\n</ServerAnswer>\r\n";
}

// A store whose every exchange fails, as a full disk or a lost database makes it.
class FailingStore : public HiScoreStore {
public:
    bool clientExists(const std::string&) override { return false; }
    Exchange exchange(const std::string&, bool, const std::vector<HiScoreRecord>&, std::int32_t) override {
        throw std::runtime_error("disk I/O error");
    }
    std::vector<Entry> top(std::int32_t, std::int32_t) override { return {}; }
    std::int64_t topGeneration() override { return 0; }
};

} // namespace

// The server's answers to whole requests, without a socket: the handler with the settings a
// command line gives, in front of the service on an SQLite store.
class RequestHandlerTest : public FileFolderTest {
protected:
    void SetUp() override {
        FileFolderTest::SetUp();
        store_ = HiScoreStore::open((folder_ / "hiscores.sqlite").string(), 1);
        service_ = std::make_unique<SyncService>(*store_, 20);
    }

    static ServerOptions options(std::vector<std::string> words) {
        words.insert(words.begin(), "gridbloom-hiscored");
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        return ServerOptions::parse(static_cast<int>(words.size()), argv.data());
    }

    // The request made of the bytes as the connection reads it, answered as the server would.
    RequestHandler::Answer handled(const std::vector<std::string>& words, const std::string& bytes) {
        return handledBy(*service_, words, bytes);
    }

    static RequestHandler::Answer handledBy(SyncService& service, const std::vector<std::string>& words,
                                            const std::string& bytes) {
        const HttpSettings settings = options(words).http;
        RequestReader reader(settings);
        const auto space = reader.space();
        EXPECT_GE(space.size(), bytes.size());
        std::memcpy(space.data(), bytes.data(), bytes.size());
        EXPECT_EQ(reader.received(bytes.size()), RequestReader::Progress::complete) << bytes;
        RequestHandler handler(service, settings);
        return handler.handle(reader.request(), "192.0.2.1");
    }

    std::unique_ptr<HiScoreStore> store_;
    std::unique_ptr<SyncService> service_;
};

// A post to the exchange's path hands its form's "text" field to the service, whose answer is
// the body; any other method or path is not served. The log has a refused or unserved request as
// a warning.
TEST_F(RequestHandlerTest, OnlyAPostToTheExchangesPathReachesTheService) {
    using Priority = RequestLog::Priority;
    struct Case {
        std::string request;
        http::status status;
        std::string body;
        std::string summary;
        Priority priority;
    };
    const std::vector<Case> cases = {
        {post(""), http::status::ok, errorAnswer("UNKNOWN PRODUCT"), "refused: UNKNOWN PRODUCT",
         Priority::warning},
        {post("", "/hiscore/hs%5Fsync.php"), http::status::ok, errorAnswer("UNKNOWN PRODUCT"),
         "refused: UNKNOWN PRODUCT", Priority::warning},
        {post("", "/hiscore/hs_sync.php", "other"), http::status::ok, errorAnswer("NO DATA"),
         "refused: NO DATA", Priority::warning},
        {post("", "/hiscore/other.php"), http::status::not_found, "", "not served", Priority::warning},
        {"GET /hiscore/hs_sync.php HTTP/1.1\r\nHost: x\r\n\r\n", http::status::not_found, "", "not served",
         Priority::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.substr(0, c.request.find("\r\n")));
        const RequestHandler::Answer answer = handled({}, c.request);
        EXPECT_EQ(answer.response.result(), c.status);
        EXPECT_EQ(answer.response.body(), c.body);
        EXPECT_EQ(answer.summary, c.summary);
        EXPECT_EQ(answer.priority, c.priority);
        EXPECT_EQ(answer.response[http::field::content_type],
                  c.status == http::status::ok ? "text/xml" : "text/plain");
        EXPECT_EQ(answer.response[http::field::connection], "close");
    }
}

// An exchange is information for the log; one the store could not keep is an error, and the
// player is told the server failed.
TEST_F(RequestHandlerTest, AFailedStoreIsAnErrorOfTheLog) {
    const RequestHandler::Answer served = handled({}, post("", "/hiscore/hs_sync.php", "text", freshGame));
    EXPECT_TRUE(served.summary.starts_with("client ")) << served.summary;
    EXPECT_EQ(served.priority, RequestLog::Priority::info);

    FailingStore failing;
    SyncService service(failing, 20);
    const RequestHandler::Answer failed =
        handledBy(service, {}, post("", "/hiscore/hs_sync.php", "text", freshGame));
    EXPECT_EQ(failed.response.body(), errorAnswer("SERVER ERROR"));
    EXPECT_EQ(failed.summary, "store failed: disk I/O error");
    EXPECT_EQ(failed.priority, RequestLog::Priority::error);
}

// A page served from another origin exchanges through the browser only if the server lets it:
// the preflight must be answered, and each answer must name the page's origin.
TEST_F(RequestHandlerTest, OnlyTheAllowedOriginIsAnsweredAcrossOrigins) {
    const std::string page = "http://127.0.0.1:8000";
    const std::vector<std::string> allowing = {"--allow-origin", page};
    const std::vector<std::string> closed;
    struct Case {
        std::vector<std::string> options;
        std::string request;
        http::status status;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {allowing, preflight(page), http::status::no_content, true},
        {allowing, preflight("http://elsewhere.example"), http::status::not_found, false},
        {allowing, preflight(""), http::status::not_found, false},
        {closed, preflight(page), http::status::not_found, false},
        {allowing, post(page), http::status::ok, true},
        {allowing, post("http://elsewhere.example"), http::status::ok, false},
        {closed, post(page), http::status::ok, false},
    };
    for (const Case& c : cases) {
        const RequestHandler::Answer answer = handled(c.options, c.request);
        SCOPED_TRACE(c.request.substr(0, c.request.find("\r\n\r\n")));
        EXPECT_EQ(answer.response.result(), c.status);
        const std::string named(answer.response[http::field::access_control_allow_origin]);
        EXPECT_EQ(named == page, c.allowed) << named;
        EXPECT_TRUE(named.empty() || named == page) << named;
    }
    const RequestHandler::Answer allowed = handled(allowing, preflight(page));
    EXPECT_EQ(allowed.response[http::field::access_control_allow_methods], "POST");
    EXPECT_TRUE(
        allowed.response[http::field::access_control_allow_headers].starts_with("Content-Type, Pragma"));
    EXPECT_EQ(allowed.response[http::field::vary], "Origin");
}

TEST_F(RequestHandlerTest, AnyOriginWithAStarAndOnlyOriginsAreTaken) {
    const RequestHandler::Answer answer =
        handled({"--allow-origin", "*"}, preflight("https://games.example"));
    EXPECT_EQ(answer.response[http::field::access_control_allow_origin], "https://games.example");
    for (const std::string bad :
         {"games.example", "ftp://games.example", "http://", "http://a.example/page"}) {
        const ServerOptions refused = options({"--allow-origin", bad});
        EXPECT_EQ(refused.action, ServerOptions::Action::fail) << bad;
        EXPECT_NE(refused.error.find("--allow-origin wants"), std::string::npos) << refused.error;
    }
}
