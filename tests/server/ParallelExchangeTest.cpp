#include "LoopbackFixture.h"
#include "store/HiScoreStore.h"
#include <algorithm>
#include <array>
#include <iostream>
#include <mutex>

namespace {

using namespace std::chrono_literals;

constexpr int burstThreads = 16;
constexpr int exchangesEach = 10;
constexpr int modes = 3;
constexpr int resultsEach = 3;

struct Setup {
    StoreKind kind;
    int instances;
};

void PrintTo(const Setup& setup, std::ostream* out) {
    *out << (setup.kind == StoreKind::sqlite ? "SQLite" : "PostgreSQL") << " x" << setup.instances;
}

std::string setupName(const testing::TestParamInfo<Setup>& info) {
    const std::string store = info.param.kind == StoreKind::sqlite ? "SQLite" : "PostgreSQL";
    return info.param.instances == 1 ? store
                                     : store + "On" + std::to_string(info.param.instances) + "Instances";
}

std::string identityIn(const std::string& answer) {
    const std::string key = "<ServerAnswer client_guid=\"";
    return answer.rfind(key, 0) == 0 ? answer.substr(key.size(), 32) : std::string();
}

int attributeIn(const std::string& element, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const auto at = element.find(key);
    return at == std::string::npos ? -1 : std::stoi(element.substr(at + key.size()));
}

// Each exchange of a thread adds a few results to each mode, better than all that thread sent
// before, so that every exchange pushes older entries out of the player's best ten.
std::int32_t scoreOf(int exchange, int thread, int result) {
    return 100 + (exchange * burstThreads + thread) * resultsEach + result;
}

// What the burst's answers said, gathered from every thread.
struct Tally {
    std::mutex lock;
    int answered = 0;
    int refused = 0;
    int unanswered = 0;
    std::string firstRefusal;
    // The furthest place an answer gave one of the player's registered records, per mode.
    std::array<int, modes> furthestPlace{};

    void add(const HttpAnswer& answer, const std::string& identity) {
        std::lock_guard guard(lock);
        if (answer.failure != HttpFailure::none) {
            ++unanswered;
            return;
        }
        if (identityIn(answer.body) != identity) {
            ++refused;
            firstRefusal = firstRefusal.empty() ? answer.body : firstRefusal;
            return;
        }
        ++answered;
        const auto begin = answer.body.find("<RegistrationInfo>");
        const auto end = answer.body.find("</RegistrationInfo>");
        for (auto at = answer.body.find("<Record ", begin); at < end;
             at = answer.body.find("<Record ", at + 1)) {
            const std::string element = answer.body.substr(at, answer.body.find("/>", at) - at);
            const int mode = attributeIn(element, "mode");
            if (mode >= 0 && mode < modes) {
                const auto index = static_cast<std::size_t>(mode);
                furthestPlace[index] = std::max(furthestPlace[index], attributeIn(element, "guid"));
            }
        }
    }
};

// New players keep arriving on every instance while the burst runs, and after it.
class NewPlayers {
public:
    explicit NewPlayers(const std::vector<int>& ports) : ports_(ports) {}

    void serveOne() {
        FakeHttpClient unused;
        FakeClock clock;
        CurlHttpClient curl;
        for (const int port : ports_) {
            HiScoreSync player(unused, clock, {});
            auto result = std::make_unique<HiScoreRecord>(0, 0);
            result->score = 1 + served_ % 9;
            result->name = "New";
            player.insertLocal(0, std::move(result));
            HttpPost post = player.makeRequest(HiScoreSync::makeBoundary(1), player.requestText());
            post.host = "127.0.0.1";
            post.port = static_cast<std::uint16_t>(port);
            const auto started = std::chrono::steady_clock::now();
            const HttpAnswer answer = curl.post(post, {});
            slowest_ = std::max(slowest_, std::chrono::steady_clock::now() - started);
            ++served_;
            unanswered_ += identityIn(answer.body).size() == 32 ? 0 : 1;
        }
    }

    int served() const { return served_; }
    int unanswered() const { return unanswered_; }
    std::chrono::steady_clock::duration slowest() const { return slowest_; }

private:
    std::vector<int> ports_;
    int served_ = 0;
    int unanswered_ = 0;
    std::chrono::steady_clock::duration slowest_{};
};

} // namespace

// One player's identity exchanging from many places at once (several machines, a script): every
// exchange is answered, the player never holds more than his best ten entries per mode, and new
// players are served meanwhile, on every instance that shares the database.
class ParallelExchangeTest : public LoopbackTest, public testing::WithParamInterface<Setup> {};

INSTANTIATE_TEST_SUITE_P(Stores, ParallelExchangeTest,
                         testing::Values(Setup{StoreKind::sqlite, 1}, Setup{StoreKind::postgresql, 1},
                                         Setup{StoreKind::postgresql, 2}),
                         setupName);

TEST_P(ParallelExchangeTest, OneClientsParallelExchangesKeepItsBestTen) {
    const std::string where = newDatabase(GetParam().kind, folder_, "parallel");
    ASSERT_FALSE(where.empty());
    // Every exchange comes from 127.0.0.1: the per-address limits are not what is tested here.
    const std::vector<std::string> options = {"--new-clients-per-hour", "0", "--max-connections-per-address",
                                              "1000"};
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    for (int i = 0; i < GetParam().instances; ++i) {
        servers.push_back(std::make_unique<ServerProcess>(where, options));
        ASSERT_GT(servers.back()->port(), 0);
        ports.push_back(servers.back()->port());
    }
    auto ann = client("a", ports.front());
    synchronise("a", *ann);
    const std::string identity = ann->clientGuid();
    ASSERT_EQ(identity.size(), 32u);

    Tally tally;
    std::atomic<int> running{burstThreads};
    std::vector<std::thread> burst;
    const auto started = std::chrono::steady_clock::now();
    for (int t = 0; t < burstThreads; ++t) {
        burst.emplace_back([&, t] {
            FakeHttpClient unused;
            FakeClock clock;
            CurlHttpClient curl;
            HiScoreSync player(unused, clock, {});
            player.tables().setClientGuid(identity);
            const int port = ports[static_cast<std::size_t>(t) % ports.size()];
            for (int n = 0; n < exchangesEach; ++n) {
                for (int mode = 0; mode < modes; ++mode) {
                    for (int k = 0; k < resultsEach; ++k) {
                        player.insertLocal(static_cast<std::uint32_t>(mode),
                                           record(scoreOf(n, t, k), mode,
                                                  "t" + std::to_string(t) + "n" + std::to_string(n) + "k" +
                                                      std::to_string(k)));
                    }
                }
                tally.add(curl.post(postTo(port, player, player.requestText()), {}), identity);
            }
            --running;
        });
    }
    NewPlayers newPlayers(ports);
    while (running > 0) {
        newPlayers.serveOne();
        std::this_thread::sleep_for(100ms);
    }
    for (auto& thread : burst) {
        thread.join();
    }
    const auto burstTime = std::chrono::steady_clock::now() - started;
    newPlayers.serveOne();

    std::string logs;
    for (auto& server : servers) {
        server->stop();
        logs += server->log();
    }
    const int deadlocks = occurrences(logs, "deadlock detected");
    const auto store = HiScoreStore::open(where, 1);
    std::array<std::vector<std::int32_t>, modes> kept;
    for (std::int32_t mode = 0; mode < modes; ++mode) {
        for (const auto& entry : store->top(mode, 1000000)) {
            if (entry.client == identity) {
                kept[static_cast<std::size_t>(mode)].push_back(entry.record.score);
            }
        }
    }
    auto ms = [](std::chrono::steady_clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    std::cout << burstThreads << " x " << exchangesEach << " exchanges of one client on " << ports.size()
              << " instance(s) in " << ms(burstTime) << " ms: " << tally.answered << " answered, "
              << tally.refused << " refused, " << tally.unanswered << " without an answer; " << deadlocks
              << " deadlocks logged; entries per mode " << kept[0].size() << ", " << kept[1].size() << ", "
              << kept[2].size() << "; furthest place answered " << tally.furthestPlace[0] << ", "
              << tally.furthestPlace[1] << ", " << tally.furthestPlace[2] << "; " << newPlayers.served()
              << " new players, " << newPlayers.unanswered() << " without an answer, slowest "
              << ms(newPlayers.slowest()) << " ms\n";

    EXPECT_EQ(tally.answered, burstThreads * exchangesEach) << tally.firstRefusal;
    EXPECT_EQ(logs.find("store failed"), std::string::npos) << logs.substr(logs.find("store failed"), 300);
    // The player's best ten of all it sent, and no more, are kept in every mode.
    std::vector<std::int32_t> bestTen;
    for (int n = 0; n < exchangesEach; ++n) {
        for (int t = 0; t < burstThreads; ++t) {
            for (int k = 0; k < resultsEach; ++k) {
                bestTen.push_back(scoreOf(n, t, k));
            }
        }
    }
    std::sort(bestTen.rbegin(), bestTen.rend());
    bestTen.resize(10);
    for (const auto& scores : kept) {
        EXPECT_EQ(scores, bestTen);
    }
    // No answer saw the player with more than ten entries of a mode: only its own entries rank
    // above the new players' low scores, so none of its records was placed beyond tenth.
    for (const int place : tally.furthestPlace) {
        EXPECT_GE(place, 1);
        EXPECT_LE(place, 10);
    }
    // The counts that give places still agree with the entries.
    const auto probe =
        store->exchange("0123456789abcdef0123456789abcdef", true, {*record(1, 1, "probe")}, 10);
    ASSERT_EQ(probe.registered.size(), 1u);
    EXPECT_EQ(static_cast<std::size_t>(probe.registered.front().guid), store->top(1, 1000000).size());
    // A new player waits for no one: jammed, he got no answer until the 10 s request deadline.
    EXPECT_GT(newPlayers.served(), 0);
    EXPECT_EQ(newPlayers.unanswered(), 0);
    EXPECT_LT(newPlayers.slowest(), 5s);
}
