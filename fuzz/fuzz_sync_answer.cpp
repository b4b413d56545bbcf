// Feeds arbitrary server answers through the game's answer handling into tables and files.
// Afterwards every table still holds its ten entries, and whatever was saved loads back without
// failing its checksum.
#include "FuzzCheck.h"
#include "hiscores/HiScoreSync.h"
#include "io/FileSystem.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The fuzzer's own timer signal (-timeout) interrupts system calls now and then; each is tried
// again, so that a run reports only faults of the game.
template <typename Call> auto retried(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) {
        result = call();
    }
    return result;
}

std::string readWhole(const std::filesystem::path& path) {
    const int file = retried([&] { return open(path.c_str(), O_RDONLY); });
    fuzzCheck(file >= 0);
    std::string bytes;
    std::array<char, 4096> block{};
    for (;;) {
        const ssize_t got = retried([&] { return read(file, block.data(), block.size()); });
        fuzzCheck(got >= 0);
        if (got == 0) {
            break;
        }
        bytes.append(block.data(), static_cast<std::size_t>(got));
    }
    close(file);
    return bytes;
}

void writeWhole(const std::filesystem::path& path, std::string_view bytes) {
    const int file = retried([&] { return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); });
    fuzzCheck(file >= 0);
    while (!bytes.empty()) {
        const ssize_t written = retried([&] { return write(file, bytes.data(), bytes.size()); });
        fuzzCheck(written > 0);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    close(file);
}

// The game's search folder, and the installed files (name, bytes) each run starts from.
struct Fixture {
    std::filesystem::path game;
    std::vector<std::pair<std::string, std::string>> installed;
};

const Fixture& fixture() {
    static HeadlessServices services;
    static const ScratchFolder scratch("gridbloom-fuzz-sync");
    static const Fixture made = [] {
        const auto& base = scratch.path();
        Fixture result{base / "config", {}};
        const auto installed = base / "installed";
        std::filesystem::create_directories(result.game);
        std::filesystem::create_directories(installed);
        HiScoreSync::writeInstalledFiles(installed.string());
        for (const char* name : {"hiscore.xml", "hiscore_global.xml"}) {
            result.installed.emplace_back(name, readWhole(installed / name));
        }
        FileSystem::instance().addSearchDirectory(result.game.string() + "/");
        return result;
    }();
    return made;
}

void installFiles() {
    for (const auto& [name, bytes] : fixture().installed) {
        writeWhole(fixture().game / name, bytes);
    }
}

void checkShape(const HiScoreTable& table) {
    for (std::uint32_t mode = 0; mode < table.numModes(); ++mode) {
        fuzzCheck(table.entries(mode).size() == table.maxLength());
        for (const auto& entry : table.entries(mode)) {
            fuzzCheck(entry != nullptr && entry->mode == static_cast<std::int32_t>(mode));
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
    fuzzCheck(reloaded.status() != "CHEATER!!!");
    checkShape(reloaded.localTable());
    checkShape(reloaded.globalTable());
    return 0;
}
