/*
 * Drives HiScoreExchange against a fake HTTP client and a fake clock, and checks the request it
 * builds, the answer it hands back and what its end does to a post still out. A test sets the
 * fake's answer or holds its posts, calls post(), waits until running() turns false and then calls
 * takeAnswer(). The fixture makes its exchange at the first use, on the same http_ and clock_ that
 * the test steers, so the clock and the tables are set before posting.
 */
#include "hiscores/HiScoreExchange.h"
#include "hiscores/HiScoreTables.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string blankLine(int mode) {
    return "<Record your=\"FALSE\" guid=\"0\" score=\"0\" mode=\"" + std::to_string(mode) +
           "\" name=\"\" email=\"\" country=\"\" extended_info=\"\"/>\r\n\r\n";
}

// The next search starts one character after the last hit, so overlapping matches count too: "aa"
// is found twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Members end in reverse order of declaration, so exchange_, declared last, goes before the client
// and the clock it was built on.
class HiScoreExchangeTest : public testing::Test {
protected:
    // Built at the first call and then kept, so that post(), status() and takeAnswer() within one
    // test all reach the same object.
    HiScoreExchange& exchange() {
        if (!exchange_) {
            HiScoreServerSettings server;
            server.host = "scores.example";
            server.port = 8123;
            server.path = "/scores/sync";
            exchange_ = std::make_unique<HiScoreExchange>(http_, clock_, server);
        }
        return *exchange_;
    }

    void waitForWorker() {
        // The deadline runs on the real steady clock, not on clock_, so a stuck exchange fails
        // after ten seconds instead of hanging the run. The assertion leaves this method only; the
        // calling test goes on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (exchange().running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_FALSE(exchange().running());
    }

    // One whole exchange of the tables with the given answer; what came back.
    std::optional<HiScoreExchange::Received> exchangeWith(const std::string& answer) {
        // The answer has to be in place before post(), since the worker may ask for it at once.
        http_.setAnswer({HttpFailure::none, answer});
        exchange().post(tables_, 2);
        waitForWorker();
        return exchange().takeAnswer();
    }

    FakeHttpClient http_;
    FakeClock clock_;
    HiScoreTables tables_{3, 10};

private:
    std::unique_ptr<HiScoreExchange> exchange_;
};

} // namespace

TEST_F(HiScoreExchangeTest, RequestTextForBlankTables) {
    std::string expected = "<HiScore product_id=\"2\" num_modes=\"3\" max_length=\"10\" checksum=\"" +
                           HiScoreTable(3, 10).checksum() + "\">\r\n";
    for (int mode = 0; mode < 3; ++mode) {
        for (int place = 0; place < 10; ++place) {
            expected += blankLine(mode);
        }
    }
    expected += "</HiScore>\r\n";
    EXPECT_EQ(HiScoreExchange::requestText(tables_, 2), expected);
    // These two counts check the expected text itself: 3 modes of 10 places make 30 records, each
    // followed by a blank line.
    EXPECT_EQ(occurrences(expected, "<Record "), 30);
    EXPECT_EQ(occurrences(expected, "/>\r\n\r\n"), 30);
}

TEST_F(HiScoreExchangeTest, TheRequestCarriesTheHeadersAndTheMultipartBody) {
    // The boundary is computed again below from this same second, so the clock must be set before
    // the post.
    clock_.setSecondsNow(1'700'000'000);
    tables_.setClientGuid("G-3");
    exchangeWith("");
    const auto requests = http_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const HttpPost& post = requests.front();
    EXPECT_EQ(post.host, "scores.example");
    EXPECT_EQ(post.port, 8123);
    EXPECT_EQ(post.path, "/scores/sync");
    EXPECT_EQ(post.connectTimeoutMilliseconds, 30000);
    EXPECT_EQ(post.maxAnswerBytes, 1u << 20);
    const std::string boundary = HiScoreExchange::makeBoundary(1'700'000'000);
    std::vector<std::string> headers;
    for (const HttpHeader& header : post.headers) {
        headers.push_back(header.name + ": " + header.value);
    }
    // Comparing whole vectors fixes the order of the headers as well as their values.
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
                           "Accept: text/*",
                           "Pragma: no-cache",
                           "Content-Type: multipart/form-data; boundary=" + boundary,
                           "Connection: Close",
                           "Accept-Language: en-us",
                       }));
    // The boundary brings two hyphens of its own and the body puts two more before it, so each
    // delimiter line begins with four. Two further hyphens after the last one close the multipart
    // body.
    EXPECT_EQ(post.body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\n" +
                             HiScoreExchange::requestText(tables_, 2) + "\r\n--" + boundary + "--\r\n\r\n");
}

TEST_F(HiScoreExchangeTest, BoundariesComeFromTheSecondsOfTheClock) {
    std::set<std::string> seen;
    // The last value, 2^32 + 5, does not fit in 32 bits. Even cut down to 5 it would differ from
    // the other four.
    for (std::int64_t seconds : {0LL, 1LL, 2LL, 1'700'000'000LL, 4'294'967'296LL + 5}) {
        const std::string boundary = HiScoreExchange::makeBoundary(seconds);
        // Two hyphens and 32 digits make 34 characters. The search for a foreign character starts
        // at index 2 to step over the hyphens.
        EXPECT_EQ(boundary.size(), 34u);
        EXPECT_EQ(boundary.substr(0, 2), "--");
        EXPECT_EQ(boundary.find_first_not_of("abcdef0123456789", 2), std::string::npos) << boundary;
        EXPECT_EQ(HiScoreExchange::makeBoundary(seconds), boundary);
        seen.insert(boundary);
    }
    EXPECT_EQ(seen.size(), 5u);
    // The first value of the C standard's generator seeded with 1 is 16838: 16838 % 16 = 6 -> '0'.
    EXPECT_EQ(HiScoreExchange::makeBoundary(1)[2], '0');

    // Two posts within one second, then one a second later: the first two bodies must match to the
    // byte.
    exchangeWith("");
    exchangeWith("");
    clock_.setSecondsNow(clock_.secondsNow() + 1);
    exchangeWith("");
    const auto requests = http_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, requests[1].body);
    // The first 36 characters are the two hyphens of the delimiter and the 34 of the boundary,
    // which is where the third body must differ.
    EXPECT_NE(requests[1].body.substr(0, 36), requests[2].body.substr(0, 36));
}

TEST_F(HiScoreExchangeTest, TwoPressesMakeOneRequest) {
    // Holding the post keeps the first exchange running; otherwise it might end before the second
    // press, which would then rightly start another.
    http_.hold();
    EXPECT_TRUE(exchange().post(tables_, 2));
    EXPECT_FALSE(exchange().post(tables_, 2));
    http_.release();
    waitForWorker();
    EXPECT_EQ(http_.requests().size(), 1u);
    EXPECT_EQ(exchange().status(), "SYNCHRONIZATION COMPLETE.");
}

// What came back is taken once, with the results its request carried without a place; an answer
// nobody took is gone when the next exchange starts.
TEST_F(HiScoreExchangeTest, AnAnswerIsTakenOnceWithTheResultsItsRequestCarriedUnregistered) {
    auto sent = std::make_unique<HiScoreRecord>(0, 0);
    sent->score = 300;
    sent->name = "sent";
    tables_.local().insert(std::move(sent));
    const auto received = exchangeWith("<ServerAnswer client_guid=\"A\"/>");
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->answer, "<ServerAnswer client_guid=\"A\"/>");
    ASSERT_EQ(received->sentUnregistered.size(), 1u);
    EXPECT_EQ(received->sentUnregistered.front().name, "sent");
    EXPECT_FALSE(exchange().takeAnswer().has_value());

    http_.setAnswer({HttpFailure::none, "<ServerAnswer client_guid=\"B\"/>"});
    exchange().post(tables_, 2);
    waitForWorker();
    // The second post is held so that it can have no answer yet. An empty result here therefore
    // shows that the first answer was dropped at the start.
    http_.hold();
    exchange().post(tables_, 2);
    EXPECT_FALSE(exchange().takeAnswer().has_value()) << "the first answer went with its exchange";
    http_.release();
    waitForWorker();
    EXPECT_TRUE(exchange().takeAnswer().has_value());
}

TEST_F(HiScoreExchangeTest, AnAnswerEndsAtItsFirstZeroByte) {
    // The explicit length carries the bytes after the zero into the string; without it the literal
    // would already end at the zero.
    const auto received =
        exchangeWith(std::string("<ServerAnswer client_guid=\"A\"/>\0<ServerAnswer client_guid=\"B\"/>", 62));
    ASSERT_TRUE(received.has_value());
    EXPECT_EQ(received->answer, "<ServerAnswer client_guid=\"A\"/>");
}

TEST_F(HiScoreExchangeTest, DestructionStopsAnExchangeInProgress) {
    auto running = std::make_unique<HiScoreExchange>(http_, clock_, HiScoreServerSettings{});
    http_.hold();
    running->post(tables_, 2);
    // Waits until the post has reached the client, so that the object is ended in the middle of an
    // exchange and not before it.
    while (http_.postsStarted() == 0) {
        std::this_thread::yield();
    }
    const auto started = std::chrono::steady_clock::now();
    running.reset();
    // A watchdog only: a held post would otherwise never return.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(http_.requests().size(), 1u);
}

// A post still out when the object goes must never complete into it afterwards.
TEST_F(HiScoreExchangeTest, DestructionEndsABackgroundPost) {
    http_.postInBackgroundFromNow();
    // The callback writes to this counter during the reset below, so it is declared before the
    // exchange and outlives it.
    int endings = 0;
    auto running =
        std::make_unique<HiScoreExchange>(http_, clock_, HiScoreServerSettings{}, [&] { ++endings; });
    running->post(tables_, 2);
    // The post is waiting as soon as post() returns, so no loop is needed here.
    ASSERT_EQ(http_.backgroundPostsWaiting(), 1);
    running.reset();
    EXPECT_EQ(http_.backgroundPostsWaiting(), 0);
    EXPECT_EQ(http_.completeBackgroundPosts(), 0);
    EXPECT_EQ(endings, 1) << "the stop ended the exchange";
}
