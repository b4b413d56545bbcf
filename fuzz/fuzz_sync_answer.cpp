// Feeds arbitrary server answers through the game's answer handling into tables and files.
// Afterwards every table still holds its ten entries, and whatever was saved loads back without
// failing its checksum.
#include "hiscores/HiScoreSync.h"
#include "io/FileSystem.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

// The game's search folder, and beside it the installed files each run starts from.
struct Folders {
    std::filesystem::path game;
    std::filesystem::path installed;
};

const Folders& folders() {
    static const Folders made = [] {
        const auto base = std::filesystem::temp_directory_path() /
                          ("gridbloom-fuzz-sync-" + std::to_string(std::random_device()()));
        Folders result{base / "config", base / "installed"};
        std::filesystem::create_directories(result.game);
        std::filesystem::create_directories(result.installed);
        HiScoreSync::writeInstalledFiles(result.installed.string());
        FileSystem::instance().addSearchDirectory(result.game.string() + "/");
        return result;
    }();
    return made;
}

void installFiles() {
    for (const char* name : {"hiscore.xml", "hiscore_global.xml"}) {
        std::filesystem::copy_file(folders().installed / name, folders().game / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkShape(const HiScoreTable& table) {
    for (std::uint32_t mode = 0; mode < table.numModes(); ++mode) {
        check(table.entries(mode).size() == table.maxLength());
        for (const auto& entry : table.entries(mode)) {
            check(entry != nullptr && entry->mode == static_cast<std::int32_t>(mode));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    installFiles();
    FakeHttpClient http;
    FakeClock clock;
    http.setAnswer({HttpFailure::none, std::string(reinterpret_cast<const char*>(data), size)});
    {
        // A new object's blank tables are what the installed files hold.
        HiScoreSync sync(http, clock, {});
        sync.startSync();
        while (sync.syncRunning()) {
            std::this_thread::yield();
        }
        sync.applyAnswer();
        checkShape(sync.localTable());
        checkShape(sync.globalTable());
    }
    HiScoreSync reloaded(http, clock, {});
    reloaded.loadLocal("hiscore.xml");
    reloaded.loadGlobal("hiscore_global.xml");
    check(reloaded.status() != "CHEATER!!!");
    checkShape(reloaded.localTable());
    checkShape(reloaded.globalTable());
    return 0;
}
