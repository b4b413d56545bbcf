#include "LoadClient.h"
#include "io/MemoryStream.h"
#include "io/XmlReader.h"

LoadClient::LoadClient(int port, std::uint32_t seed)
    : player_(unusedHttp_, clock_, HiScoreServerSettings{}), port_(port), random_(seed) {}

void LoadClient::addResult() {
    // A result that enters the player's own tables: above its lowest entry of the mode.
    const auto mode = static_cast<std::uint32_t>(random_() % 3);
    auto record = std::make_unique<HiScoreRecord>(static_cast<std::int32_t>(mode), 0);
    record->score = player_.lowestLocalScore(mode) + 1 + static_cast<std::int32_t>(random_() % 1000);
    record->name = "Load";
    record->country = "XX";
    player_.insertLocal(mode, std::move(record));
}

bool LoadClient::exchange() {
    addResult();
    HttpPost post = player_.makeRequest(HiScoreSync::makeBoundary(++boundarySeconds_), player_.requestText());
    post.host = "127.0.0.1";
    post.port = static_cast<std::uint16_t>(port_);
    const auto started = std::chrono::steady_clock::now();
    HttpAnswer answer = curl_.post(post, {});
    const auto finished = std::chrono::steady_clock::now();
    const bool good = answer.failure == HttpFailure::none &&
                      answer.body.rfind("<ServerAnswer client_guid=\"", 0) == 0 &&
                      answer.body.find("<Error") == std::string::npos;
    if (!good) {
        ++failures_;
        return false;
    }
    samples_.push_back({finished, finished - started});
    // Read as the game reads an answer; this is no answer being applied, so no file is written.
    MemoryStream stream(answer.body);
    XmlReader reader(stream);
    reader.readElement(player_);
    return true;
}
