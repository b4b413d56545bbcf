// Two players exchanging with the server's own service on an SQLite store, the game's code on
// both ends: each request as the game's HTTP client puts it on the wire (by length, or in chunks
// with an extension and a trailer), each answer the service gives, and the hiscore files the
// game saves from them. A returning player's identity is written as the 32 "@" that the server
// target replaces with the identity its last answer handed out.
#include "Seed.h"
#include "hiscores/HiScoreSync.h"
#include "io/FileSystem.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include "protocol/MultipartForm.h"
#include "protocol/SyncService.h"
#include "store/HiScoreStore.h"
#include "support/ScratchFolder.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr const char* identityMark = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@";

std::unique_ptr<HiScoreRecord> result(std::int32_t mode, std::int32_t score, const std::string& name) {
    auto record = std::make_unique<HiScoreRecord>(mode, 0);
    record->score = score;
    record->name = name;
    record->email = name + "@example.org";
    record->country = "NZ";
    return record;
}

std::string onTheWire(const HttpPost& post, bool chunked) {
    std::string bytes =
        "POST " + post.path + " HTTP/1.1\r\nHost: " + post.host + ":" + std::to_string(post.port) + "\r\n";
    for (const HttpHeader& header : post.headers) {
        bytes += header.name + ": " + header.value + "\r\n";
    }
    if (!chunked) {
        return bytes + "Content-Length: " + std::to_string(post.body.size()) + "\r\n\r\n" + post.body;
    }
    bytes += "Transfer-Encoding: chunked\r\nTrailer: X-Sent-By\r\n\r\n";
    constexpr std::size_t chunk = 200;
    for (std::size_t at = 0; at < post.body.size(); at += chunk) {
        const std::string piece = post.body.substr(at, chunk);
        char size[32];
        std::snprintf(size, sizeof size, "%zx", piece.size());
        bytes += size + std::string(at == 0 ? ";part=first" : "") + "\r\n" + piece + "\r\n";
    }
    return bytes + "0\r\nX-Sent-By: seeds\r\n\r\n";
}

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The server's own service and store, and the game's client that talks to it.
class Exchanges {
public:
    Exchanges() {
        FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, scratch_.path().string() + "/");
        HiScoreSync::writeInstalledFiles(scratch_.path().string());
        server_.host = "127.0.0.1";
        server_.port = 8080;
    }

    std::unique_ptr<HiScoreSync> player() { return std::make_unique<HiScoreSync>(http_, clock_, server_); }

    struct Exchange {
        HttpPost post;
        std::string answer;
    };
    // The player's request, the service's answer to what the server reads of it, and the answer
    // taken into the player's tables and files.
    Exchange exchange(HiScoreSync& player) {
        Exchange made{player.makeRequest(HiScoreSync::makeBoundary(++seconds_), player.requestText()), {}};
        std::string contentType;
        for (const HttpHeader& header : made.post.headers) {
            contentType = header.name == "Content-Type" ? header.value : contentType;
        }
        const auto text = MultipartForm(contentType, made.post.body).field("text");
        if (!text) {
            throw std::runtime_error("the game's post has no text field");
        }
        made.answer = service_.handle(*text, "192.0.2.1").answer;
        http_.setAnswer({HttpFailure::none, made.answer});
        player.startSync();
        while (player.syncRunning()) {
            std::this_thread::yield();
        }
        player.applyAnswer();
        return made;
    }

    std::string savedFile(const char* name) const { return readWhole(scratch_.path() / name); }
    std::string refusedAnswer(const std::string& text) { return service_.handle(text, "192.0.2.1").answer; }

private:
    ScratchFolder scratch_{"gridbloom-seeds-exchange"};
    std::unique_ptr<HiScoreStore> store_ = HiScoreStore::open((scratch_.path() / "store.sqlite").string(), 2);
    SyncService service_{*store_, 20};
    FakeHttpClient http_;
    FakeClock clock_;
    HiScoreServerSettings server_;
    std::int64_t seconds_ = 1700000000;
};

} // namespace

std::vector<Seed> exchangeSeeds() {
    Exchanges exchanges;
    const auto ann = exchanges.player();
    ann->loadLocal(HiScoreSync::localFile);
    ann->loadGlobal(HiScoreSync::globalFile);
    for (std::int32_t i = 0; i < 5; ++i) {
        ann->insertLocal(0, result(0, 4000 + 700 * i, "ANN"));
    }
    ann->insertLocal(1, result(1, 25000, "ANN"));
    const Exchanges::Exchange first = exchanges.exchange(*ann);
    // Back with more results than a table keeps: the store trims her to her best ten.
    for (std::int32_t i = 0; i < 8; ++i) {
        ann->insertLocal(0, result(0, 9000 + 450 * i, "ANN"));
    }
    ann->insertLocal(2, result(2, 310000, "ANN_#1.&*"));
    const Exchanges::Exchange again = exchanges.exchange(*ann);
    const std::string annLocal = exchanges.savedFile(HiScoreSync::localFile);
    const std::string annGlobal = exchanges.savedFile(HiScoreSync::globalFile);
    std::string returning = onTheWire(again.post, false);
    replaceAll(returning, ann->clientGuid(), identityMark);

    const auto bea = exchanges.player();
    bea->insertLocal(1, result(1, 26000, "BEA"));
    bea->insertLocal(2, result(2, 120000, "BEA"));
    const Exchanges::Exchange second = exchanges.exchange(*bea);
    std::string forged = bea->requestText();
    replaceAll(forged, bea->localChecksum(), "0123456789abcdef0123456789abcdef");

    const std::string preflight =
        "OPTIONS /hiscore/hs_sync.php HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
        "Origin: http://games.example:8000\r\nAccess-Control-Request-Method: POST\r\n\r\n";
    return {
        {"fuzz_server_request", "new-player.http", onTheWire(first.post, false)},
        {"fuzz_server_request", "returning-player.http", onTheWire(first.post, false) + returning},
        {"fuzz_server_request", "chunked.http", onTheWire(second.post, true)},
        {"fuzz_server_request", "preflight-then-exchange.http", preflight + onTheWire(second.post, false)},
        {"fuzz_sync_answer", "new-player.xml", first.answer},
        {"fuzz_sync_answer", "returning-player.xml", again.answer},
        {"fuzz_sync_answer", "second-player.xml", second.answer},
        {"fuzz_sync_answer", "refused.xml", exchanges.refusedAnswer(forged)},
        {"fuzz_hiscore_files", "after-exchanges-local.xml", annLocal},
        {"fuzz_hiscore_files", "after-exchanges-global.xml", annGlobal},
        {"fuzz_xml_reader", "request.xml", ann->requestText()},
    };
}
