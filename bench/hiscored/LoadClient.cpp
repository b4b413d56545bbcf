#include "LoadClient.h"

namespace {

HiScoreServerSettings loopback(int port) {
    HiScoreServerSettings settings;
    settings.host = "127.0.0.1";
    settings.port = static_cast<std::uint16_t>(port);
    return settings;
}

} // namespace

LoadClient::LoadClient(int port, std::uint32_t seed)
    : player_(http_, clock_, loopback(port)), random_(seed) {}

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
    // The boundary comes from the clock: a new one for each exchange, as in the game.
    clock_.advance(1.0);
    player_.startSync();
    player_.applyAnswer();
    if (!http_.lastGood()) {
        ++failures_;
        return false;
    }
    samples_.push_back({http_.lastFinished(), http_.lastTook()});
    return true;
}
