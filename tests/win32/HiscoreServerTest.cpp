/*
 * Runs real exchanges between the Windows client and a hiscore server on the loopback address,
 * whose port comes from the environment. One test lets two clients in separate folders exchange
 * scores; the other sends an altered table by hand through http_, past the client's own sync.
 */
#include "WinInetFixture.h"
#include <cstdlib>

// The Windows client against the project's hiscore server, which the test's wrapper runs on
// Linux beside Wine (tests/win32/with-hiscored names its port).
class HiscoreServerTest : public WinInetTest {
protected:
    void SetUp() override {
        WinInetTest::SetUp();
        const char* port = std::getenv("GRIDBLOOM_TEST_HISCORED_PORT");
        ASSERT_NE(port, nullptr) << "run through tests/win32/with-hiscored";
        port_ = std::atoi(port);
        // atoi gives 0 for text that is no number, so this catches a malformed port too.
        ASSERT_GT(port_, 0);
    }

    int port_ = 0;
};

TEST_F(HiscoreServerTest, TwoClientsRegisterAndSeeEachOthersScores) {
    auto ann = client("a", port_);
    ann->insertLocal(0, record(500, 0, "Ann"));
    synchronise("a", *ann);
    EXPECT_EQ(ann->clientGuid().size(), 32u);
    EXPECT_EQ(ann->localTable().entries(0)[0]->guid, 1);
    EXPECT_TRUE(ann->globalTable().entries(0)[0]->your);
    // rfind from position 0 matches only at the very start of the file.
    EXPECT_EQ(readFile("a/hiscore.xml").rfind("<HiScore client_guid=\"" + ann->clientGuid() + "\"", 0), 0u);

    auto bob = client("b", port_);
    bob->insertLocal(0, record(900, 0, "Bob"));
    synchronise("b", *bob);
    EXPECT_NE(bob->clientGuid(), ann->clientGuid());

    // Ann's first answer came before Bob's score existed, so she must synchronise again to see it.
    // 900 ranks above her 500.
    synchronise("a", *ann);
    const auto& list = ann->globalTable().entries(0);
    EXPECT_EQ(list[0]->name, "Bob");
    EXPECT_EQ(list[0]->score, 900);
    EXPECT_FALSE(list[0]->your);
    EXPECT_EQ(list[1]->name, "Ann");
    EXPECT_TRUE(list[1]->your);
}

TEST_F(HiscoreServerTest, ATamperedTableIsRefused) {
    auto ann = client("a", port_);
    ann->insertLocal(0, record(500, 0, "Ann"));
    std::string text = ann->requestText();
    // Replaces the 11 characters of score="500" once the text is complete, so its checksum still
    // belongs to 500.
    text.replace(text.find("score=\"500\""), 11, "score=\"5000\"");
    HttpPost post = ann->makeRequest(HiScoreSync::makeBoundary(1), text);
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(port_);
    const HttpAnswer answer = http_.post(post, std::stop_token{});
    // The transfer itself succeeds; the refusal is in the answer's body.
    ASSERT_EQ(answer.failure, HttpFailure::none);
    EXPECT_EQ(answer.body, "<ServerAnswer>\r\n<Error msg=\"CHECKSUM MISMATCH\"/>\r\n</ServerAnswer>\r\n");
}
