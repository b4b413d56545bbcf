#include "HiScoreFolder.h"
#include <chrono>
#include <set>
#include <thread>
#include <vector>

class HiScoreSyncTest : public HiScoreFolder {
protected:
    void SetUp() override {
        HiScoreFolder::SetUp();
        HiScoreServerSettings server;
        server.host = "scores.example";
        server.port = 8123;
        sync(server).loadLocal("hiscore.xml"); // an empty file: blank tables, "CHEATER!!!"
        sync().loadGlobal("hiscore_global.xml");
        sync().setStatus("");
    }

    void waitForWorker() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sync().syncRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(sync().syncRunning());
    }

    // One whole exchange with the given answer, applied as the hiscore screen would.
    void exchange(const std::string& answer) {
        http_.setAnswer({HttpFailure::none, answer});
        sync().startSync();
        waitForWorker();
        sync().applyAnswer();
    }

    std::string tablesText() {
        std::string text;
        for (const HiScoreTable* table : {&sync().localTable(), &sync().globalTable()}) {
            for (std::uint32_t mode = 0; mode < 3; ++mode) {
                for (const auto& e : table->entries(mode)) {
                    text += std::to_string(e->guid) + "/" + std::to_string(e->score) + "/" + e->name + ";";
                }
            }
        }
        return text + sync().clientGuid();
    }

    static int occurrences(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(HiScoreSyncTest, RequestTextForBlankTables) {
    std::string expected = "<HiScore product_id=\"2\" num_modes=\"3\" max_length=\"10\" checksum=\"" +
                           HiScoreTable(3, 10).checksum() + "\">\r\n";
    for (int mode = 0; mode < 3; ++mode) {
        for (int place = 0; place < 10; ++place) {
            expected += blankLine(mode);
        }
    }
    expected += "</HiScore>\r\n";
    EXPECT_EQ(sync().requestText(), expected);
    EXPECT_EQ(occurrences(expected, "<Record "), 30);
    EXPECT_EQ(occurrences(expected, "/>\r\n\r\n"), 30);
}

TEST_F(HiScoreSyncTest, TheIdentityGoesBetweenProductIdAndNumModes) {
    exchange("<ServerAnswer client_guid=\"X-42\"/>");
    EXPECT_EQ(sync().requestText().rfind("<HiScore product_id=\"2\" client_guid=\"X-42\" num_modes=\"3\" "
                                         "max_length=\"10\" checksum=\"",
                                         0),
              0u);
}

TEST_F(HiScoreSyncTest, TheRequestCarriesTheHeadersAndTheMultipartBody) {
    clock_.setSecondsNow(1'700'000'000);
    exchange("");
    const auto requests = http_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const HttpPost& post = requests.front();
    EXPECT_EQ(post.host, "scores.example");
    EXPECT_EQ(post.port, 8123);
    EXPECT_EQ(post.path, "/hiscore/hs_sync.php");
    EXPECT_EQ(post.connectTimeoutMilliseconds, 30000);
    EXPECT_EQ(post.maxAnswerBytes, 1u << 20);
    const std::string boundary = HiScoreSync::makeBoundary(1'700'000'000);
    std::vector<std::string> headers;
    for (const HttpHeader& header : post.headers) {
        headers.push_back(header.name + ": " + header.value);
    }
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
                           "Accept: text/*",
                           "Pragma: no-cache",
                           "Content-Type: multipart/form-data; boundary=" + boundary,
                           "Connection: Close",
                           "Accept-Language: en-us",
                       }));
    EXPECT_EQ(post.body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\n" +
                             sync().requestText() + "\r\n--" + boundary + "--\r\n\r\n");
}

TEST_F(HiScoreSyncTest, BoundariesComeFromTheSecondsOfTheClock) {
    std::set<std::string> seen;
    for (std::int64_t seconds : {0LL, 1LL, 2LL, 1'700'000'000LL, 4'294'967'296LL + 5}) {
        const std::string boundary = HiScoreSync::makeBoundary(seconds);
        EXPECT_EQ(boundary.size(), 34u);
        EXPECT_EQ(boundary.substr(0, 2), "--");
        EXPECT_EQ(boundary.find_first_not_of("abcdef0123456789", 2), std::string::npos) << boundary;
        EXPECT_EQ(HiScoreSync::makeBoundary(seconds), boundary);
        seen.insert(boundary);
    }
    EXPECT_EQ(seen.size(), 5u);
    // The first value of the C standard's generator seeded with 1 is 16838: 16838 % 16 = 6 -> '0'.
    EXPECT_EQ(HiScoreSync::makeBoundary(1)[2], '0');

    exchange("");
    exchange("");
    clock_.setSecondsNow(clock_.secondsNow() + 1);
    exchange("");
    const auto requests = http_.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, requests[1].body);
    EXPECT_NE(requests[1].body.substr(0, 36), requests[2].body.substr(0, 36));
}

TEST_F(HiScoreSyncTest, TwoPressesMakeOneRequest) {
    http_.hold();
    sync().startSync();
    sync().startSync();
    http_.release();
    waitForWorker();
    EXPECT_EQ(http_.requests().size(), 1u);
    EXPECT_EQ(sync().status(), "SYNCHRONIZATION COMPLETE.");
}

TEST_F(HiScoreSyncTest, EveryFailureHasItsStatusAndChangesNothing) {
    const std::vector<std::pair<HttpFailure, std::string>> cases = {
        {HttpFailure::open, "CANT OPEN INTERNET CONNECTION."},
        {HttpFailure::connect, "UNABLE TO CONNECT TO SERVER."},
        {HttpFailure::send, "CANT SEND DATA TO SERVER."},
        {HttpFailure::receive, "CONNECTION TERMINATED BY REMOTE HOST."},
    };
    const std::string before = tablesText();
    const std::string localFile = readFile("config/hiscore.xml");
    for (const auto& [failure, status] : cases) {
        http_.setAnswer({failure, "<ServerAnswer client_guid=\"NO\" msg=\"no\"/>"});
        sync().startSync();
        waitForWorker();
        EXPECT_EQ(sync().status(), status);
        sync().applyAnswer();
        EXPECT_EQ(sync().status(), status);
        EXPECT_EQ(tablesText(), before);
    }
    EXPECT_EQ(readFile("config/hiscore.xml"), localFile);
}

TEST_F(HiScoreSyncTest, AnAnswerIsAppliedOnlyByApplyAnswer) {
    http_.setAnswer({HttpFailure::none, "<ServerAnswer client_guid=\"LATER\"/>"});
    sync().startSync();
    waitForWorker();
    EXPECT_EQ(sync().status(), "SYNCHRONIZATION COMPLETE.");
    EXPECT_EQ(sync().clientGuid(), "");
    sync().applyAnswer();
    EXPECT_EQ(sync().clientGuid(), "LATER");
}

TEST_F(HiScoreSyncTest, AnIdentityAloneChangesNoTable) {
    sync().insertLocal(0, record(300, 0));
    const std::string before = tablesText();
    exchange("<ServerAnswer client_guid=\"X\"/>");
    EXPECT_EQ(sync().clientGuid(), "X");
    EXPECT_EQ(tablesText(), before + "X");
}

TEST_F(HiScoreSyncTest, Top100FillsTheGlobalTableAndItsFile) {
    exchange("<ServerAnswer>\r\n<Top100>\r\n"
             "<Record your=\"TRUE\" guid=\"41\" score=\"900\" mode=\"0\" name=\"a\"/>\r\n"
             "<Record guid=\"0\" score=\"800\" mode=\"0\" name=\"b\"/>\r\n"
             "<Record guid=\"77\" score=\"700\" mode=\"0\" name=\"c\"/>\r\n"
             "</Top100>\r\n</ServerAnswer>\r\n");
    const auto& list = sync().globalTable().entries(0);
    ASSERT_EQ(list.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(list[k]->guid, static_cast<std::int32_t>(41 + k));
        EXPECT_EQ(list[k]->score, k < 3 ? 900 - 100 * static_cast<std::int32_t>(k) : 0);
    }
    EXPECT_TRUE(list[0]->your);
    EXPECT_EQ(sync().globalTable().entries(1).front()->guid, 1);

    HiScoreSync reloaded(http_, clock_, {});
    reloaded.loadGlobal("hiscore_global.xml");
    EXPECT_EQ(reloaded.globalTable().entries(0)[2]->name, "c");
    EXPECT_EQ(reloaded.globalTable().entries(0)[9]->guid, 50);
    EXPECT_TRUE(reloaded.globalTable().entries(0)[0]->your);
}

TEST_F(HiScoreSyncTest, RegistrationReplacesUnregisteredEntriesAndSavesAValidFile) {
    sync().insertLocal(0, record(300, 0, "new"));
    auto registered = record(200, 0, "old");
    registered->guid = 5;
    sync().insertLocal(0, std::move(registered));
    exchange("<ServerAnswer client_guid=\"G\">\r\n<RegistrationInfo>\r\n"
             "<Record guid=\"3\" score=\"300\" mode=\"0\" name=\"new\"/>\r\n"
             "</RegistrationInfo>\r\n</ServerAnswer>\r\n");
    // The unregistered entry left the list and came back registered; the list stays ordered.
    const auto& list = sync().localTable().entries(0);
    EXPECT_EQ(list[0]->name, "new");
    EXPECT_EQ(list[0]->guid, 3);
    EXPECT_EQ(list[1]->name, "old");
    EXPECT_EQ(list[1]->guid, 5);
    EXPECT_EQ(list[2]->score, 0);
    EXPECT_EQ(list.size(), 10u);

    HiScoreSync reloaded(http_, clock_, {});
    reloaded.loadLocal("hiscore.xml");
    EXPECT_EQ(reloaded.status(), "");
    EXPECT_EQ(reloaded.clientGuid(), "G");
    EXPECT_EQ(reloaded.localTable().entries(0)[0]->guid, 3);
}

TEST_F(HiScoreSyncTest, AnErrorMessageIsShown) {
    exchange("<ServerAnswer>\r\n<Error msg=\"CHECKSUM MISMATCH\"/>\r\n</ServerAnswer>\r\n");
    EXPECT_EQ(sync().status(), "ERROR: CHECKSUM MISMATCH");
}

TEST_F(HiScoreSyncTest, BrokenAnswersKeepWhatParsed) {
    const std::string before = tablesText();
    const std::vector<std::string> garbage = {
        "",
        "<?xml version=\"1.0\"?><ServerAnswer client_guid=\"NO\"/>",
        "HTTP/1.1 500 Internal Server Error",
        std::string("\xff\xfe<\0ServerAnswer", 16),
        "<ServerAnswer><Top100>",
        "<Record score=\"99\" mode=\"7\"/>",
        "</ServerAnswer>",
    };
    for (const std::string& answer : garbage) {
        exchange(answer);
        EXPECT_EQ(tablesText(), before) << answer;
    }
    // Cut inside the global table: the record that had arrived stays, nothing was saved.
    const std::string globalFile = readFile("config/hiscore_global.xml");
    exchange("<ServerAnswer client_guid=\"Y\">\r\n<Top100>\r\n<Record guid=\"1\" score=\"5\" "
             "mode=\"0\"/>\r\n<Rec");
    EXPECT_EQ(sync().clientGuid(), "Y");
    EXPECT_EQ(sync().globalTable().entries(0).front()->score, 5);
    EXPECT_EQ(readFile("config/hiscore_global.xml"), globalFile);
}

TEST_F(HiScoreSyncTest, AnAnswerEndsAtItsFirstZeroByte) {
    exchange(std::string("<ServerAnswer client_guid=\"A\"/>\0<ServerAnswer client_guid=\"B\"/>", 62));
    EXPECT_EQ(sync().clientGuid(), "A");
}

TEST_F(HiScoreSyncTest, DeeplyNestedAnswersDoNotExhaustTheStack) {
    std::string answer;
    for (int i = 0; i < 100000; ++i) {
        answer += "<ServerAnswer>\n<Top100>\n";
    }
    answer += "<Record score=\"5\" mode=\"1\"/>\n";
    exchange(answer);
    EXPECT_EQ(sync().globalTable().entries(1).front()->score, 5);
}

TEST_F(HiScoreSyncTest, DestructionStopsAnExchangeInProgress) {
    auto running = std::make_unique<HiScoreSync>(http_, clock_, HiScoreServerSettings{});
    http_.hold();
    running->startSync();
    while (http_.postsStarted() == 0) {
        std::this_thread::yield();
    }
    const auto started = std::chrono::steady_clock::now();
    running.reset();
    // A watchdog only: a held post would otherwise never return.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(http_.requests().size(), 1u);
}
