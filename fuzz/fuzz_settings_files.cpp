// Any bytes as the player's two settings files: the preferences ("Preferences.xml") and where the
// hiscore server is ("HiScoreSync.xml"). The preferences load inside their ranges and, saved by
// the game, load back as they were (the speed to the six digits it is written with); the server
// settings give a port and make the exchange's post for that host, port and path.
#include "FuzzCheck.h"
#include "application/Preferences.h"
#include "base/ServiceSlot.h"
#include "hiscores/HiScoreServerSettings.h"
#include "hiscores/HiScoreSync.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include "puzzle/RotationSpeed.h"
#include "puzzle/Tile.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

constexpr const char* serverFile = "HiScoreSync.xml";

// The player's settings folder, as the game keeps it.
const std::filesystem::path& folder() {
    static HeadlessServices services;
    static const ScratchFolder scratch("gridbloom-fuzz-settings");
    static const std::filesystem::path path = [] {
        FileSystem::instance().setPlayerFolder(PlayerFolder::settings, scratch.path().string() + "/");
        return scratch.path();
    }();
    return path;
}

void writeFile(const char* name, std::string_view bytes) {
    std::ofstream file(folder() / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool inRange(const Preferences& preferences) {
    return preferences.volume >= 0 && preferences.volume <= Preferences::loudest &&
           Tile::rotationSpeed >= RotationSpeed::slowest && Tile::rotationSpeed <= RotationSpeed::fastest &&
           preferences.windowSize.x >= Preferences::smallestWindow.x &&
           preferences.windowSize.x <= Preferences::largestWindow.x &&
           preferences.windowSize.y >= Preferences::smallestWindow.y &&
           preferences.windowSize.y <= Preferences::largestWindow.y;
}

bool same(const Preferences& a, const Preferences& b) {
    return a.volume == b.volume && a.backgroundAnimations == b.backgroundAnimations &&
           a.windowSize.x == b.windowSize.x && a.windowSize.y == b.windowSize.y;
}

Preferences savedAndLoaded(const Preferences& preferences) {
    preferences.save();
    Preferences loaded;
    loaded.load();
    return loaded;
}

// The speed is printed with six digits, so one save may round it; a second gives it back.
void checkPreferences() {
    Tile::rotationSpeed = RotationSpeed::atStart;
    Preferences loaded;
    loaded.load();
    fuzzCheck(inRange(loaded));
    const float speed = Tile::rotationSpeed;
    const Preferences once = savedAndLoaded(loaded);
    fuzzCheck(same(once, loaded) && std::fabs(Tile::rotationSpeed - speed) <= speed * 1e-5f);
    const float onceSpeed = Tile::rotationSpeed;
    fuzzCheck(same(savedAndLoaded(once), once) && Tile::rotationSpeed == onceSpeed);
}

void checkServerSettings() {
    const HiScoreServerSettings settings = HiScoreServerSettings::load();
    fuzzCheck(settings.port != 0);
    FakeHttpClient http;
    FakeClock clock;
    const HiScoreSync sync(http, clock, settings);
    const HttpPost post = sync.makeRequest(HiScoreSync::makeBoundary(0), sync.requestText());
    fuzzCheck(post.host == settings.host && post.port == settings.port && post.https == settings.https &&
              post.path == settings.path);
    // Whatever the file says, the request line keeps an absolute path without spaces or breaks.
    fuzzCheck(!post.path.empty() && post.path.front() == '/' &&
              post.path.find_first_of(" \t\r\n") == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input's messages go to a log of its own, which the next input's replaces.
    ServiceSlot<Logger> log(std::make_unique<Logger>(""));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeFile(Preferences::fileName, bytes);
    writeFile(serverFile, bytes);
    checkPreferences();
    checkServerSettings();
    return 0;
}
