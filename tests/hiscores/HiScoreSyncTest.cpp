/*
 * Drives whole hiscore exchanges through a fake HTTP client and checks the tables, the identity,
 * the status text and the two files afterwards. A typical test sets the answer, calls startSync,
 * waits until syncRunning is false and then calls applyAnswer. The answer reaches the tables in
 * that last call, or in the next startSync if it is still waiting. Tests of failed or cut answers
 * compare text snapshots from before and after, and several load the saved files into a second
 * HiScoreSync to see what was written.
 */
#include "HiScoreFolder.h"
#include "io/MemoryStream.h"
#include "io/XmlWriter.h"
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Holds the worker in its last step, after it has published its result, until released; counts
// the exchanges that have gone all the way through that step.
class HeldSync : public HiScoreSync {
public:
    using HiScoreSync::HiScoreSync;

    // Set this before startSync: the worker reads the flag when it reaches its last step, and a
    // later hold could come after it has passed.
    void holdLastStep(bool hold) { held_ = hold; }
    void releaseLastStep() { held_ = false; }
    void waitUntilPublished() {
        // The deadline turns a worker that never publishes into a failed assertion instead of a
        // test run that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (syncRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_FALSE(syncRunning());
    }
    // syncRunning turns false before the last step is over, so waiting for published results is
    // not enough to know that an exchange has ended. This waits for the counter behind that step.
    void waitForEndings(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (endings_ < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_EQ(endings_, count);
    }

protected:
    void exchangeEnded() override {
        while (held_) {
            std::this_thread::yield();
        }
        // Counted after the wait, so a held exchange is not yet included.
        ++endings_;
    }

private:
    // Both members are atomic because the test thread and the worker use them at the same time
    // without a lock.
    std::atomic<bool> held_{false};
    std::atomic<int> endings_{0};
};

} // namespace

// Starts each test with both files loaded and an empty status, and offers helpers that run an
// exchange and turn the tables into comparable text.
class HiScoreSyncTest : public HiScoreFolder {
protected:
    // An answer the way the server writes one for the current tables: an identity, the
    // registration of every result sent unregistered, and three global tables of ten.
    std::string answerFromServer() {
        std::string text;
        MemoryStream stream(text);
        XmlWriter writer(stream);
        writer.text("<ServerAnswer");
        writer.attribute("client_guid", "0123456789abcdef0123456789abcdef");
        writer.text(">\r\n<RegistrationInfo>\r\n");
        // Numbers run on across the modes: the first unregistered result found gets 20, the next
        // 21, whichever list it is in.
        std::int32_t place = 20;
        for (std::uint32_t mode = 0; mode < 3; ++mode) {
            for (const auto& entry : sync().localTable().entries(mode)) {
                // Rows that already have a guid and blank filler rows are left out, as they are
                // not results waiting for registration. The list is read when this is called, so
                // insert the results first.
                if (entry->guid == 0 && !entry->isBlank()) {
                    HiScoreRecord registered = *entry;
                    registered.guid = place++;
                    registered.write(writer);
                }
            }
        }
        writer.text("</RegistrationInfo>\r\n<Top100>\r\n");
        for (std::int32_t mode = 0; mode < 3; ++mode) {
            // Each mode gets places 1 to 10 with scores from 5000 down to 4100, named by mode and
            // row: the last row of mode 2 is "g2-9".
            for (std::int32_t k = 0; k < 10; ++k) {
                HiScoreRecord top(mode, k + 1);
                top.your = k == 3;
                top.score = 5000 - 100 * k;
                top.name = "g" + std::to_string(mode) + "-" + std::to_string(k);
                top.country = "Somewhere";
                top.write(writer);
            }
        }
        writer.text("</Top100>\r\n</ServerAnswer>\r\n");
        return text;
    }

    void SetUp() override {
        HiScoreFolder::SetUp();
        // The settings have to go with the first sync() call, which builds the object; the calls
        // after it pass none.
        HiScoreServerSettings server;
        server.host = "scores.example";
        server.port = 8123;
        sync(server).loadLocal("hiscore.xml"); // an empty file: blank tables, "CHEATER!!!"
        sync().loadGlobal("hiscore_global.xml");
        // Clears what loading the empty file left in the status, so that a test sees only the text
        // its own steps produce.
        sync().setStatus("");
    }

    void waitForWorker() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sync().syncRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ASSERT_FALSE(sync().syncRunning());
    }

    // One whole exchange with the given answer, applied as the hiscore screen would.
    void exchange(const std::string& answer) {
        // The answer is set before the start because the worker may ask for it at once. Waiting
        // before applyAnswer matters too, since startSync returns while the exchange is still
        // running.
        http_.setAnswer({HttpFailure::none, answer});
        sync().startSync();
        waitForWorker();
        sync().applyAnswer();
    }

    // Joins guid, score and name of every row in both tables, in list order, and ends with the
    // identity. Comparing two such texts therefore shows a changed, moved or added row, but not a
    // change in fields such as country or your.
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
        // The search goes on one character after each match, so overlapping matches would count as
        // well.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(HiScoreSyncTest, TheIdentityGoesBetweenProductIdAndNumModes) {
    exchange("<ServerAnswer client_guid=\"X-42\"/>");
    // With a start position of 0, rfind matches at the very beginning or not at all, so this is a
    // test for a prefix. The checksum value is left open because the expected text stops at its
    // opening quote.
    EXPECT_EQ(sync().requestText().rfind("<HiScore product_id=\"2\" client_guid=\"X-42\" num_modes=\"3\" "
                                         "max_length=\"10\" checksum=\"",
                                         0),
              0u);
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
        // The failure comes with a readable answer on purpose: if its body were used, the identity
        // would become "NO" and the status would show its message.
        http_.setAnswer({failure, "<ServerAnswer client_guid=\"NO\" msg=\"no\"/>"});
        sync().startSync();
        waitForWorker();
        EXPECT_EQ(sync().status(), status);
        sync().applyAnswer();
        // Applying after a failure must leave the reason on show, not replace it with a success
        // text.
        EXPECT_EQ(sync().status(), status);
        EXPECT_EQ(tablesText(), before);
    }
    EXPECT_EQ(readFile("config/hiscore.xml"), localFile);
}

TEST_F(HiScoreSyncTest, AnAnswerIsAppliedOnlyByApplyAnswer) {
    http_.setAnswer({HttpFailure::none, "<ServerAnswer client_guid=\"LATER\"/>"});
    sync().startSync();
    waitForWorker();
    // The status already reports success here while the identity is still empty: publishing a
    // result and applying it are separate steps.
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
    // The snapshot ends with the identity, which was empty, so the expected text is the old one
    // with "X" added.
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
        // The first record's guid sets the numbering and the rest count on from it: the sent guids
        // 41, 0 and 77 become 41, 42 and 43, and the blank rows run from 44 to 50.
        EXPECT_EQ(list[k]->guid, static_cast<std::int32_t>(41 + k));
        EXPECT_EQ(list[k]->score, k < 3 ? 900 - 100 * static_cast<std::int32_t>(k) : 0);
    }
    EXPECT_TRUE(list[0]->your);
    // No record came for mode 1, so its blank rows keep their numbering from 1.
    EXPECT_EQ(sync().globalTable().entries(1).front()->guid, 1);

    // A second sync that reads only the file shows that the table was saved, not just changed in
    // memory.
    HiScoreSync reloaded(http_, clock_, {});
    reloaded.loadGlobal("hiscore_global.xml");
    EXPECT_EQ(reloaded.globalTable().entries(0)[2]->name, "c");
    EXPECT_EQ(reloaded.globalTable().entries(0)[9]->guid, 50);
    EXPECT_TRUE(reloaded.globalTable().entries(0)[0]->your);
}

TEST_F(HiScoreSyncTest, RegistrationReplacesUnregisteredEntriesAndSavesAValidFile) {
    sync().insertLocal(0, record(300, 0, "new"));
    auto registered = record(200, 0, "old");
    // A guid other than 0 marks the result as registered, so the exchange must keep this row
    // although the answer does not mention it.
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
    // Loading an unacceptable file leaves a text in the status, as the empty one does in SetUp; an
    // empty status means the saved file passed its check.
    EXPECT_EQ(reloaded.status(), "");
    EXPECT_EQ(reloaded.clientGuid(), "G");
    EXPECT_EQ(reloaded.localTable().entries(0)[0]->guid, 3);
}

TEST_F(HiScoreSyncTest, AnErrorMessageIsShown) {
    exchange("<ServerAnswer>\r\n<Error msg=\"CHECKSUM MISMATCH\"/>\r\n</ServerAnswer>\r\n");
    EXPECT_EQ(sync().status(), "ERROR: CHECKSUM MISMATCH");
}

TEST_F(HiScoreSyncTest, AnAnswerThatIsNotWholeChangesNothing) {
    sync().insertLocal(0, record(300, 0, "mine"));
    // Saved first so that the file comparison at the end has real content to protect.
    sync().saveLocal("hiscore.xml");
    const std::string before = tablesText();
    const std::string localFile = readFile("config/hiscore.xml");
    const std::string globalFile = readFile("config/hiscore_global.xml");
    const std::string terminated = "CONNECTION TERMINATED BY REMOTE HOST.";
    const std::string unreadable = "ERROR: UNREADABLE ANSWER.";
    // Two outcomes are told apart. Text that starts properly but ends before its root closes, the
    // empty answer included, counts as a broken connection; a wrong first element, stray text or
    // elements run together count as unreadable.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", terminated},
        {"<ServerAnswer>\r\n<Top100>", terminated},
        {"<ServerAnswer><Top100>", unreadable}, // elements must be apart
        {"<ServerAnswer client_guid=\"Y\">\r\n<Top100>\r\n<Record guid=\"1\" score=\"5\" "
         "mode=\"0\"/>\r\n<Rec",
         terminated},
        {"<ServerAnswer client_guid=\"Y\">\r\n<RegistrationInfo>\r\n<Record guid=\"3\" score=\"300\" "
         "mode=\"0\" name=\"mine\"/>\r\n</RegistrationInfo>\r\n",
         terminated},
        {"<?xml version=\"1.0\"?><ServerAnswer client_guid=\"NO\"/>", unreadable},
        {"HTTP/1.1 500 Internal Server Error", unreadable},
        {"<Record score=\"99\" mode=\"0\"/>", unreadable},
        {"<HiScore client_guid=\"NO\">\r\n<Record score=\"99\" mode=\"0\"/>\r\n</HiScore>\r\n", unreadable},
        {"</ServerAnswer>", unreadable},
        {"<ServerAnswer client_guid=\"NO\">\r\n<Top100>\r\n<Record score=\"9\" mode=\"0\"/>\r\n"
         "</Top100> trailing text </ServerAnswer>",
         unreadable},
    };
    for (const auto& [answer, status] : cases) {
        exchange(answer);
        EXPECT_EQ(tablesText(), before) << answer;
        EXPECT_EQ(sync().status(), status) << answer;
    }
    EXPECT_EQ(readFile("config/hiscore.xml"), localFile);
    EXPECT_EQ(readFile("config/hiscore_global.xml"), globalFile);
}

TEST_F(HiScoreSyncTest, EveryCutOfAWholeAnswerChangesNothingAndTheWholeAnswerApplies) {
    // The modes go 0, 1, 2, 0 with scores 100 to 103, so mode 0 holds two unregistered results,
    // "p0" and "p3", while modes 1 and 2 hold one each.
    for (int k = 0; k < 4; ++k) {
        sync().insertLocal(static_cast<std::uint32_t>(k % 3),
                           record(100 + k, k % 3, "p" + std::to_string(k)));
    }
    auto registered = record(90, 0, "earlier");
    // Already registered, so answerFromServer leaves it out and the exchange has to keep it.
    registered->guid = 12;
    sync().insertLocal(0, std::move(registered));
    sync().saveLocal("hiscore.xml");
    const std::string answer = answerFromServer();
    const std::string before = tablesText();
    const std::string localFile = readFile("config/hiscore.xml");
    const std::string globalFile = readFile("config/hiscore_global.xml");
    // The answer is whole once its last ">" has arrived; only the line break after it may go.
    const std::size_t whole = answer.rfind('>') + 1;
    // Tries each shorter prefix, from the empty text to the one that lacks just the final ">". All
    // cuts run on the same sync, so a change that slipped through would show in the snapshot.
    for (std::size_t cut = 0; cut < whole; ++cut) {
        exchange(answer.substr(0, cut));
        ASSERT_EQ(tablesText(), before) << "cut at " << cut;
        ASSERT_EQ(sync().status(), "CONNECTION TERMINATED BY REMOTE HOST.") << "cut at " << cut;
    }
    EXPECT_EQ(readFile("config/hiscore.xml"), localFile);
    EXPECT_EQ(readFile("config/hiscore_global.xml"), globalFile);

    exchange(answer.substr(0, whole));
    EXPECT_EQ(sync().status(), "SYNCHRONIZATION COMPLETE.");
    EXPECT_EQ(sync().clientGuid(), "0123456789abcdef0123456789abcdef");
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        // Each result sent without a guid must have come back with one; blank rows may stay at 0.
        for (const auto& entry : sync().localTable().entries(mode)) {
            EXPECT_TRUE(entry->isBlank() || entry->guid != 0) << entry->name;
        }
        EXPECT_EQ(sync().globalTable().entries(mode).back()->name, "g" + std::to_string(mode) + "-9");
    }
    // Mode 0 is ordered by score: "p3" with 103, "p0" with 100, then "earlier" with 90, which puts
    // "p0" at index 1.
    EXPECT_EQ(sync().localTable().entries(0)[1]->name, "p0");
    EXPECT_NE(readFile("config/hiscore.xml"), localFile);
    HiScoreSync reloaded(http_, clock_, {});
    reloaded.loadLocal("hiscore.xml");
    reloaded.loadGlobal("hiscore_global.xml");
    EXPECT_EQ(reloaded.status(), "");
    EXPECT_EQ(reloaded.localTable().entries(0)[1]->name, "p0");
    EXPECT_EQ(reloaded.globalTable().entries(2).front()->name, "g2-0");
}

TEST_F(HiScoreSyncTest, OnlyTheAnswersOwnResultsAreReplacedByTheirRegistration) {
    sync().insertLocal(0, record(300, 0, "sent"));
    sync().insertLocal(0, record(200, 0, "not kept by the server"));
    // Keeps the request open until release, so that the inserts below fall between sending the
    // results and applying the answer.
    http_.hold();
    http_.setAnswer({HttpFailure::none, "<ServerAnswer client_guid=\"G\">\r\n<RegistrationInfo>\r\n"
                                        "<Record guid=\"7\" score=\"300\" mode=\"0\" name=\"sent\"/>\r\n"
                                        "</RegistrationInfo>\r\n</ServerAnswer>\r\n"});
    sync().startSync();
    // While the request is under way a new result arrives, the same as one that was sent.
    sync().insertLocal(0, record(300, 0, "sent"));
    sync().insertLocal(0, record(250, 0, "after the request"));
    http_.release();
    waitForWorker();
    sync().applyAnswer();
    std::vector<std::string> rows;
    // Of the four results inserted, just the first "sent" is swapped for its registered row with
    // guid 7. Its twin arrived after the request and stays at 0, as do the late 250 and the 200
    // the answer leaves out; six blank rows fill the list to ten.
    for (const auto& entry : sync().localTable().entries(0)) {
        rows.push_back(std::to_string(entry->guid) + " " + entry->name);
    }
    // The newer of two equal results stands above the older, registered one.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"0 sent", "7 sent", "0 after the request", "0 not kept by the server",
                                        "0 ", "0 ", "0 ", "0 ", "0 ", "0 "}));
}

TEST_F(HiScoreSyncTest, AnAnswerWaitingWhenTheNextExchangeStartsIsAppliedFirst) {
    // Runs once with a worker free to finish and once with a worker kept in its last step, because
    // the second start can meet either state.
    for (const bool workerStillReturning : {false, true}) {
        SCOPED_TRACE(workerStillReturning);
        HeldSync held(http_, clock_, {});
        held.loadLocal("hiscore.xml");
        http_.setAnswer({HttpFailure::none, "<ServerAnswer client_guid=\"FIRST\"/>"});
        // The client is shared by both rounds and keeps its earlier requests, so the count is
        // taken relative to this.
        const std::size_t requestsBefore = http_.requests().size();
        held.holdLastStep(workerStillReturning);
        held.startSync();
        held.waitUntilPublished();
        // The player presses again while the first answer waits to be applied.
        std::thread press([&] { held.startSync(); });
        // The second startSync has its own thread so that this line is reached even if that call
        // waits for the held worker. Joining before the release could then block for good.
        held.releaseLastStep();
        press.join();
        // Both exchanges must be through their last step before the requests are compared and held
        // goes out of scope.
        held.waitForEndings(2);
        const auto requests = http_.requests();
        ASSERT_EQ(requests.size(), requestsBefore + 2);
        // The second request can carry this identity only if the first answer was applied before
        // the request text was made; the test itself never calls applyAnswer.
        EXPECT_NE(requests.back().body.find("client_guid=\"FIRST\""), std::string::npos);
        EXPECT_EQ(held.clientGuid(), "FIRST");
    }
}

TEST_F(HiScoreSyncTest, DeeplyNestedAnswersDoNotExhaustTheStack) {
    const std::string before = tablesText();
    std::string answer;
    // Opens 200000 elements and closes none, so reading them with one nested call per level would
    // need a very deep stack. As the root stays open, the answer counts as cut off and its record
    // must not reach a table.
    for (int i = 0; i < 100000; ++i) {
        answer += "<ServerAnswer>\n<Top100>\n";
    }
    answer += "<Record score=\"5\" mode=\"1\"/>\n";
    exchange(answer);
    EXPECT_EQ(tablesText(), before);
    EXPECT_EQ(sync().status(), "CONNECTION TERMINATED BY REMOTE HOST.");
}

// The browser's client posts in the background: no worker, the post completes on the main
// thread between frames, and what it brings applies as a worker's answer does.
TEST_F(HiScoreSyncTest, ABackgroundPostRunsWithoutAWorkerAndItsAnswerApplies) {
    http_.postInBackgroundFromNow();
    sync().insertLocal(0, record(300, 0, "new"));
    // Built after the insert, because the registration part is made from the results in the local
    // table at this moment.
    http_.setAnswer({HttpFailure::none, answerFromServer()});
    sync().startSync();
    // A second start while the post is under way must not send another one; the count of 1
    // completed post below checks this.
    sync().startSync();
    EXPECT_TRUE(sync().syncRunning());
    EXPECT_EQ(sync().status(), "OPENING INTERNET CONNECTION...");
    // Nothing moves on until this call, so the checks above see the exchange in progress without
    // any waiting.
    EXPECT_EQ(http_.completeBackgroundPosts(), 1);
    EXPECT_FALSE(sync().syncRunning());
    EXPECT_EQ(sync().status(), "SYNCHRONIZATION COMPLETE.");
    // As with a worker, the finished post leaves the identity alone until applyAnswer.
    EXPECT_EQ(sync().clientGuid(), "");
    sync().applyAnswer();
    EXPECT_EQ(sync().clientGuid(), "0123456789abcdef0123456789abcdef");
    // The inserted result is the first one answerFromServer registers, so it gets that helper's
    // first number, 20.
    EXPECT_EQ(sync().localTable().entries(0).front()->guid, 20);
    EXPECT_EQ(sync().globalTable().entries(2).front()->name, "g2-0");
    // Three modes with ten rows each give 30 records in the saved file.
    EXPECT_EQ(occurrences(readFile("config/hiscore_global.xml"), "<Record"), 30);
}

TEST_F(HiScoreSyncTest, ABackgroundPostThatFailsSaysWhyAndChangesNothing) {
    http_.postInBackgroundFromNow();
    const std::string before = tablesText();
    // The body would change the identity to "NO" if it were read in spite of the failure.
    http_.setAnswer({HttpFailure::connect, "<ServerAnswer client_guid=\"NO\"/>"});
    sync().startSync();
    http_.completeBackgroundPosts();
    // Called although there is nothing to apply, to show that it neither clears the reason nor
    // touches the tables.
    sync().applyAnswer();
    EXPECT_EQ(sync().status(), "UNABLE TO CONNECT TO SERVER.");
    EXPECT_EQ(tablesText(), before);
}
