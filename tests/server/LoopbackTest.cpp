/*
 * Drives the game's sync client over loopback HTTP, from the request it builds to the tables and
 * files it keeps. The store cases start a real server process, give clients local results,
 * synchronise them and compare what player and server hold afterwards. The others mostly put
 * canned replies from a raw socket, or a closed port, in the server's place to bring on failures.
 * There finish() runs an exchange up to its received status, and applyAnswer() must follow before
 * tables change. A client is known by its folder, so a second client("a") loads what the first one
 * saved.
 */
#include "LoopbackFixture.h"
#include "support/ClosedPort.h"
#include <algorithm>
#include <atomic>
#include <iostream>
#include <random>
#include <set>

// Each TEST_P case runs once per store, so its expectations have to hold for SQLite and PostgreSQL
// alike. The TEST_F cases run once.
INSTANTIATE_TEST_SUITE_P(Stores, StoreLoopbackTest, testing::Values(StoreKind::sqlite, StoreKind::postgresql),
                         storeName);

TEST_P(StoreLoopbackTest, AFirstSyncRegistersTheClientAndMarksItsEntries) {
    ServerProcess server(database());
    ASSERT_GT(server.port(), 0);
    auto ann = client("a", server.port());
    auto entry = record(500, 0, "Ann");
    entry->email = "ann@example.org";
    ann->insertLocal(0, std::move(entry));
    // Modes 0 and 2 get a result and mode 1 none, which shows below that results stay in their own
    // mode.
    ann->insertLocal(2, record(70, 2, "Ann"));
    synchronise("a", *ann);

    // The identity comes from the server's answer: 32 lowercase hexadecimal digits.
    EXPECT_EQ(ann->clientGuid().size(), 32u);
    EXPECT_EQ(ann->clientGuid().find_first_not_of("0123456789abcdef"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file begins with the identity.
    EXPECT_EQ(
        readFile("a/hiscore.xml").rfind("<HiScore client_guid=\"" + ann->clientGuid() + "\" checksum=\"", 0),
        0u);
    // After a sync a local entry's guid holds its place in the global list, counted from 1.
    EXPECT_EQ(ann->localTable().entries(0)[0]->guid, 1);
    EXPECT_EQ(ann->localTable().entries(0)[0]->name, "Ann");
    const auto& best = *ann->globalTable().entries(0)[0];
    EXPECT_TRUE(best.your);
    EXPECT_EQ(best.score, 500);
    EXPECT_EQ(best.email, "ann@example.org");
    EXPECT_EQ(ann->globalTable().entries(2)[0]->score, 70);
    EXPECT_EQ(ann->globalTable().entries(1)[0]->score, 0);
    // A global row's guid is its place too, and the numbering runs on through rows without a
    // result: one mode 0 result was sent, yet the second row has 2.
    EXPECT_EQ(ann->globalTable().entries(0)[1]->guid, 2);

    // What was saved loads back cleanly with the identity.
    auto again = client("a", server.port());
    // An empty status after loading means that the client found nothing to complain of in its
    // saved files.
    EXPECT_EQ(again->status(), "");
    EXPECT_EQ(again->clientGuid(), ann->clientGuid());
    EXPECT_EQ(again->globalTable().entries(0)[0]->name, "Ann");
    EXPECT_EQ(server.stop(), 0);
}

// The order of the syncs matters: Ann's global table changes only through her own exchanges, so
// she must sync again after Bob to see his score.
TEST_P(StoreLoopbackTest, ASecondClientsBetterScoreReachesTheFirstClient) {
    ServerProcess server(database());
    auto ann = client("a", server.port());
    ann->insertLocal(0, record(500, 0, "Ann"));
    synchronise("a", *ann);
    // Kept for the second sync, which has to go on under the same identity instead of registering
    // a new player.
    const std::string annIdentity = ann->clientGuid();

    auto bob = client("b", server.port());
    auto entry = record(900, 0, "Bob");
    entry->email = "bob@example.org";
    bob->insertLocal(0, std::move(entry));
    synchronise("b", *bob);
    EXPECT_NE(bob->clientGuid(), annIdentity);
    EXPECT_TRUE(bob->globalTable().entries(0)[0]->your);
    EXPECT_FALSE(bob->globalTable().entries(0)[1]->your);

    // This sends Ann's 500 again although the server already has it. With Bob's 900 above it, her
    // place moves from 1 to 2 and the third row must stay empty.
    synchronise("a", *ann);
    EXPECT_EQ(ann->clientGuid(), annIdentity);
    const auto& list = ann->globalTable().entries(0);
    EXPECT_EQ(list[0]->name, "Bob");
    EXPECT_FALSE(list[0]->your);
    EXPECT_EQ(list[0]->email, "") << "other players' addresses are not handed out";
    EXPECT_EQ(list[1]->name, "Ann");
    EXPECT_TRUE(list[1]->your);
    EXPECT_EQ(list[1]->guid, 2);
    EXPECT_EQ(list[2]->score, 0) << "a sync repeated does not register an entry twice";
    EXPECT_EQ(ann->localTable().entries(0)[0]->score, 500);
    EXPECT_EQ(ann->localTable().entries(0)[1]->score, 0);
}

// A name typed with letters beyond ASCII goes to the server as its Latin-1 bytes, is stored so,
// and comes back the same to its player and to another, in the answer and in the files.
TEST_P(StoreLoopbackTest, Latin1LettersComeBackAsTheyWereSent) {
    // A hexadecimal escape takes in all hexadecimal digits that follow it. Here r, s, a backslash
    // or the closing quote ends each one; a letter from a to f straight after an escape would
    // change the byte, so the literal would have to be split there.
    const std::string name = "J\xfcrgen \xd8";
    const std::string country = "\xd6sterreich \xe6\xe5\xdf\xe9\xe8\xe0\xe7\xf1\xff";
    ServerProcess server(database());
    auto jurgen = client("a", server.port());
    auto entry = record(800, 1, name);
    entry->country = country;
    jurgen->insertLocal(1, std::move(entry));
    synchronise("a", *jurgen);
    EXPECT_EQ(jurgen->status(), "SYNCHRONIZATION COMPLETE.");
    EXPECT_EQ(jurgen->localTable().entries(1)[0]->guid, 1) << "the server registered the entry";

    // This player has no results of his own, so what he shows can only have come from the server.
    auto other = client("b", server.port());
    synchronise("b", *other);
    const HiScoreRecord& seen = *other->globalTable().entries(1)[0];
    EXPECT_EQ(seen.name, name);
    EXPECT_EQ(seen.country, country);
    // The files hold the very bytes of the name, neither turned into UTF-8 nor written as
    // character references, so a plain byte search finds it.
    EXPECT_NE(readFile("b/hiscore_global.xml").find("name=\"" + name + "\""), std::string::npos);
    EXPECT_NE(readFile("a/hiscore.xml").find("name=\"" + name + "\""), std::string::npos);
    auto again = client("a", server.port());
    EXPECT_EQ(again->globalTable().entries(1)[0]->name, name);
    EXPECT_EQ(again->globalTable().entries(1)[0]->country, country);
    EXPECT_EQ(server.stop(), 0);
}

// Posts a request whose score was changed after its checksum was made, then looks through another
// client for any trace of it.
TEST_P(StoreLoopbackTest, ATamperedTableIsRefusedAndChangesNothing) {
    ServerProcess server(database());
    auto ann = client("a", server.port());
    ann->insertLocal(0, record(500, 0, "Ann"));
    std::string text = ann->requestText();
    // The 11 characters of score="500" are replaced and the checksum stays the one made for 500.
    // Should the text ever lack that attribute, replace() throws, so the test cannot go on with an
    // unchanged request.
    text.replace(text.find("score=\"500\""), 11, "score=\"5000\"");
    HttpPost post = ann->makeRequest(HiScoreSync::makeBoundary(1), text);
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(server.port());
    const HttpAnswer answer = http_.post(post, std::stop_token{});
    // A refusal is still a complete HTTP exchange, so the transport reports no failure and the
    // reason stands in the body.
    ASSERT_EQ(answer.failure, HttpFailure::none);
    EXPECT_EQ(answer.body, "<ServerAnswer>\r\n<Error msg=\"CHECKSUM MISMATCH\"/>\r\n</ServerAnswer>\r\n");

    auto bob = client("b", server.port());
    synchronise("b", *bob);
    EXPECT_EQ(bob->globalTable().entries(0)[0]->score, 0);
}

// The server logs the decoded path, so control characters in it must be written as escapes for one
// request to stay on one log line.
TEST_F(LoopbackTest, ARequestPathCannotForgeLogLines) {
    ServerProcess server(databasePath());
    HttpPost post;
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(server.port());
    // %0D%0A decodes to a line break, followed by text that looks like the start of a log line.
    // The rest covers a zero byte, a backslash, a delete character and two bytes beyond ASCII.
    post.path = "/x%0D%0A2026-01-01T00:00:00Z%20forged%00%5Cx%7F%C3%A9";
    post.body = "--x--\r\n\r\n";
    // The 404 does not count as a failure here: the HTTP client reports how the transfer went, not
    // the status code.
    EXPECT_EQ(http_.post(post, std::stop_token{}).failure, HttpFailure::none);
    server.stop();
    // The doubled backslashes stand for single ones in the log. The path's own backslash appears
    // as \x5c, so text that merely spells an escape differs from a byte that was escaped.
    EXPECT_NE(
        server.log().find(" POST /x\\x0d\\x0a2026-01-01T00:00:00Z\\x20forged\\x00\\x5cx\\x7f\\xc3\\xa9 404 "),
        std::string::npos)
        << server.log();
    EXPECT_EQ(server.log().find("\n2026-01-01"), std::string::npos);
}

TEST_F(LoopbackTest, ANotRunningServerCannotBeReached) {
    // A port bound but not listening: one of a server just stopped could be taken meanwhile.
    const ClosedPort nobody;
    ASSERT_GT(nobody.port(), 0);
    auto ann = client("a", nobody.port());
    const std::string before = readFile("a/hiscore.xml");
    // finish() is true once the exchange has ended, also when it failed; the status tells which.
    ASSERT_TRUE(finish(*ann));
    EXPECT_EQ(ann->status(), "UNABLE TO CONNECT TO SERVER.");
    // Applying after a failed exchange must leave the saved file byte for byte as it was.
    ann->applyAnswer();
    EXPECT_EQ(readFile("a/hiscore.xml"), before);
}

// Checks two ways out of a wait on a silent server: first the idle time-out of a plain post, then
// the destruction of a client whose worker is in the middle of an exchange.
TEST_F(LoopbackTest, ASilentServerNeitherHangsTheWorkerNorTheShutdown) {
    RawServer silent("", RawServer::Ending::hang);
    HttpPost post;
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(silent.port());
    post.path = "/hiscore/hs_sync.php";
    post.body = "--x--\r\n\r\n";
    // One second of silence ends this post, and the bound of five seconds below leaves room for a
    // slow machine.
    post.idleTimeoutMilliseconds = 1000;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(http_.post(post, std::stop_token{}).failure, HttpFailure::receive);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    auto ann = client("a", silent.port());
    ann->startSync();
    // The worker waits on the silent server; leaving must stop it long before its time-outs.
    const auto waiting = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits until the worker has begun its exchange. Destroying the client earlier could miss the
    // wait that is to be interrupted.
    while (ann->status() != "OPENING INTERNET CONNECTION..." && std::chrono::steady_clock::now() < waiting) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop also ends after ten seconds without the status, so it is checked again here.
    EXPECT_EQ(ann->status(), "OPENING INTERNET CONNECTION...");
    const auto stopping = std::chrono::steady_clock::now();
    // Destroying the client has to end its worker, so the time this takes is the time of a
    // shutdown.
    ann.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(5));
}

TEST_F(LoopbackTest, OnlyAWholeAnswerChangesTheTables) {
    // Breaks off before the closing tags, so it holds a complete record inside an incomplete
    // document.
    const std::string cut =
        "<ServerAnswer client_guid=\"T\">\r\n<Top100>\r\n<Record score=\"7\" mode=\"0\"/>\r\n";
    const std::string whole = cut + "</Top100>\r\n</ServerAnswer>\r\n";
    const std::string complete = "SYNCHRONIZATION COMPLETE.";
    const std::string terminated = "CONNECTION TERMINATED BY REMOTE HOST.";
    // The status is expected twice: received after the transfer, applied after applyAnswer(). An
    // empty guid also means that the global table stays empty.
    struct Case {
        std::string reply;
        std::string received;
        std::string applied;
        std::string guid;
    };
    // The length of the transfer and the form of the document are judged apart. A whole document
    // under a Content-Length of 500 fails in transfer, while a cut one ended by an orderly close
    // is received and refused on applying. The status code decides nothing: a 500 with a whole
    // document is applied.
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n" + whole, terminated, terminated, ""},
        {"not an HTTP answer\r\n", terminated, terminated, ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2000000\r\n\r\n" + std::string(2000000, '<'), terminated,
         terminated, ""},
        {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n\x01\x02<<>>garbage", complete,
         "ERROR: UNREADABLE ANSWER.", ""},
        {"HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\n" + cut, complete, terminated, ""},
        {"HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\n" + whole, complete, complete, "T"},
        {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(whole.size()) + "\r\n\r\n" + whole, complete,
         complete, "T"},
    };
    // All cases share folder a, where state saved by one would load in the next. The cases that
    // expect no identity therefore stand before those that set T.
    for (const Case& c : cases) {
        RawServer raw(c.reply);
        auto ann = client("a", raw.port());
        ASSERT_TRUE(finish(*ann));
        EXPECT_EQ(ann->status(), c.received) << c.reply.substr(0, 60);
        ann->applyAnswer();
        EXPECT_EQ(ann->status(), c.applied) << c.reply.substr(0, 60);
        EXPECT_EQ(ann->clientGuid(), c.guid);
        // 7 is the score in the canned record, and 0 is that of an empty row.
        EXPECT_EQ(ann->globalTable().entries(0)[0]->score, c.guid.empty() ? 0 : 7);
        EXPECT_EQ(ann->localTable().entries(0)[0]->score, 0);
    }
}

// An answer the server breaks off, one that stalls and one that outgrows its bound all fail: the
// game applies only an answer that arrived whole.
TEST_F(LoopbackTest, AnAnswerCutShortIsAFailure) {
    using Ending = RawServer::Ending;
    struct Case {
        std::string reply;
        Ending ending;
        HttpFailure failure;
        std::string body;
    };
    // The sized head promises 500 bytes, so fewer are a break. The unsized one lets the end of the
    // connection mark the end of the body, so an orderly close completes it and a reset does not.
    const std::string sized = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n";
    const std::string unsized = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    // With the bound of 20 bytes set below, <ServerAnswer/> fits with 15, while the form with
    // client_guid="T" has 31 and fails although it was closed in good order.
    const std::vector<Case> cases = {
        {sized + "<ServerAnswer", Ending::close, HttpFailure::receive, ""},
        {unsized + "<ServerAnswer", Ending::reset, HttpFailure::receive, ""},
        {sized, Ending::close, HttpFailure::receive, ""},
        {sized, Ending::reset, HttpFailure::receive, ""},
        {sized + "<ServerAnswer", Ending::hang, HttpFailure::receive, ""},
        {unsized + "<ServerAnswer client_guid=\"T\"/>", Ending::close, HttpFailure::receive, ""},
        {unsized + "<ServerAnswer/>", Ending::close, HttpFailure::none, "<ServerAnswer/>"},
    };
    for (const Case& c : cases) {
        RawServer raw(c.reply, c.ending);
        HttpPost post;
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(raw.port());
        post.path = "/hiscore/hs_sync.php";
        post.body = "--x--\r\n\r\n";
        // Ends the hanging case after half a second of silence.
        post.idleTimeoutMilliseconds = 500;
        post.maxAnswerBytes = 20;
        const HttpAnswer answer = http_.post(post, std::stop_token{});
        EXPECT_EQ(answer.failure, c.failure) << c.reply;
        // After a failure the body is empty: bytes that did arrive are not passed on.
        EXPECT_EQ(answer.body, c.body) << c.reply;
    }
}

TEST_F(LoopbackTest, TheWireCarriesTheHeadersAndTheBodyByteForByte) {
    RawServer raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<ServerAnswer/>\r\n");
    auto ann = client("a", raw.port());
    ann->insertLocal(1, record(42, 1, "Ann"));
    ASSERT_TRUE(finish(*ann));
    const std::string request = raw.lastRequest();
    const auto split = request.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // Keeps the line end of the last header, so a search for a line with its \r\n can match there
    // too.
    const std::string head = request.substr(0, split + 2);
    EXPECT_EQ(head.rfind("POST /hiscore/hs_sync.php HTTP/1.1\r\n", 0), 0u);
    // Each search starts where the last header was found, which checks the order as well as the
    // presence. A missing header leaves the position alone, so the later ones are still looked
    // for.
    std::size_t at = 0;
    for (const std::string line :
         {"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n", "Accept: text/*\r\n",
          "Pragma: no-cache\r\n", "Content-Type: multipart/form-data; boundary=--", "Connection: Close\r\n",
          "Accept-Language: en-us\r\n"}) {
        const auto found = head.find(line, at);
        EXPECT_NE(found, std::string::npos) << line;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(head.find("Expect:"), std::string::npos);
    EXPECT_EQ(head.find("Accept: */*"), std::string::npos);
    const std::string boundaryKey = "boundary=";
    const auto boundaryAt = head.find(boundaryKey) + boundaryKey.size();
    const std::string boundary = head.substr(boundaryAt, head.find("\r\n", boundaryAt) - boundaryAt);
    // The value includes the two leading dashes seen in the header, so 32 characters follow them.
    EXPECT_EQ(boundary.size(), 34u);
    // The boundary differs between requests, so the expected body is rebuilt with the one read
    // from the wire. The answer has not been applied, so the request text is still the one that
    // was sent.
    EXPECT_EQ(request.substr(split + 4), ann->makeRequest(boundary, ann->requestText()).body);
}

TEST_P(StoreLoopbackTest, ConcurrentClientsAreAllServed) {
    ServerProcess server(database());
    constexpr int clients = 8;
    // Sized before the threads start, so each writes to an element of its own without a lock and
    // the vector never moves.
    std::vector<std::string> answers(clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // The player only builds the request here; the sending is done by the thread with its own
        // HTTP client.
        HiScoreSync player(http_, clock_, {});
        player.insertLocal(1, record(100 + i, 1, "p" + std::to_string(i)));
        HttpPost post = player.makeRequest(HiScoreSync::makeBoundary(i), player.requestText());
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(server.port());
        // The post and i are copied because they end with this turn of the loop. The answers
        // outlive the threads, which are joined below.
        threads.emplace_back([this, post, &answers, i] {
            CurlHttpClient client;
            answers[static_cast<std::size_t>(i)] = client.post(post, std::stop_token{}).body;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::set<std::string> identities;
    for (const std::string& answer : answers) {
        ASSERT_EQ(answer.rfind("<ServerAnswer client_guid=\"", 0), 0u) << answer;
        // The prefix checked above is 27 characters long, and the 32 of the identity follow it.
        identities.insert(answer.substr(27, 32));
    }
    // A set drops duplicates, so eight members mean that no two clients were given the same
    // identity.
    EXPECT_EQ(identities.size(), static_cast<std::size_t>(clients));
    auto last = client("a", server.port());
    synchronise("a", *last);
    // The clients sent 100 to 107, so 107 in the first row and 100 in the eighth show that none of
    // the eight results was lost.
    EXPECT_EQ(last->globalTable().entries(1)[0]->score, 107);
    EXPECT_EQ(last->globalTable().entries(1)[7]->score, 100);
}

// A stop wakes the transfer's wait at once, whenever it lands: before the post, while the server
// is silent, or while it trickles an answer out. The moments are not multiples of any poll
// period. The bound is a watchdog far below the 30 s the transfer would wait; the latencies are
// printed (min / median / max over all stops).
TEST_F(LoopbackTest, AStopEndsATransferAtOnceWheneverItLands) {
    struct Server {
        std::string reply;
        RawServer::Ending ending;
    };
    // The second reply promises 5000 bytes and has 4014, so neither server ever completes an
    // answer and the stop is what must end the post.
    const std::vector<Server> servers = {
        {"", RawServer::Ending::hang},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<ServerAnswer>" + std::string(4000, ' '),
         RawServer::Ending::trickle},
    };
    // The fixed seed repeats the same delays from run to run, so a failure can be tried again.
    std::mt19937 generator(20261218);
    std::uniform_int_distribution<int> moment(1, 173);
    std::vector<std::chrono::steady_clock::duration> latencies;
    for (const Server& server : servers) {
        RawServer raw(server.reply, server.ending);
        HttpPost post;
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(raw.port());
        post.path = "/hiscore/hs_sync.php";
        post.body = "--x--\r\n\r\n";
        // 0 stops before the post starts; the rest land at odd moments in microseconds.
        std::vector<int> delays = {0, 3'100, 17'300, 49'900, 50'100, 77'700, 101'300};
        // Fills the seven fixed delays up to 14. Two draws make one delay: 20 and 7 give 20007
        // microseconds, and the range is 1001 to 173173.
        while (delays.size() < 14) {
            delays.push_back(moment(generator) * 1000 + moment(generator));
        }
        for (const int delay : delays) {
            std::stop_source stop;
            std::atomic<std::int64_t> stoppedAt{0};
            auto requestStop = [&] {
                // The time is taken before the request, so the latency includes what
                // request_stop() itself does to wake the transfer.
                stoppedAt = std::chrono::steady_clock::now().time_since_epoch().count();
                stop.request_stop();
            };
            // Stopping on this thread makes sure that the post receives a token already stopped.
            if (delay == 0) {
                requestStop();
            }
            std::thread stopper([&] {
                if (delay != 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(delay));
                    requestStop();
                }
            });
            const HttpAnswer answer = http_.post(post, stop.get_token());
            // Taken before the join, so that the end of the stopper thread does not count as
            // latency.
            const auto returned = std::chrono::steady_clock::now().time_since_epoch().count();
            // The join also makes sure that stoppedAt has been set before it is read below.
            stopper.join();
            EXPECT_EQ(answer.failure, HttpFailure::stopped) << delay;
            const std::chrono::steady_clock::duration latency(returned - stoppedAt.load());
            EXPECT_LT(latency, std::chrono::seconds(2)) << delay;
            latencies.push_back(latency);
        }
    }
    // Sorted, the ends are the minimum and maximum. Of the 28 values the one at index 14 is
    // printed as the median, the upper of the two in the middle.
    std::sort(latencies.begin(), latencies.end());
    auto micro = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    };
    std::cout << "stop latency over " << latencies.size() << " stops: min " << micro(latencies.front())
              << " us, median " << micro(latencies[latencies.size() / 2]) << " us, max "
              << micro(latencies.back()) << " us\n";
}
