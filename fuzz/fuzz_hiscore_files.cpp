// Any bytes as the player's hiscore files, the local tables ("hiscore.xml") and the global ones
// ("hiscore_global.xml"), loaded as every hiscore screen loads them. Whatever loads fills whole
// tables of the right modes, best first, the global places numbered on; the global file touches
// neither the local tables nor the identity. Saved by the game, the tables load back the same,
// with the local checksum holding.
#include "FuzzCheck.h"
#include "base/ServiceSlot.h"
#include "hiscores/HiScoreSync.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

// The player's hiscore folder, as the game keeps it.
const std::filesystem::path& folder() {
    static HeadlessServices services;
    static const ScratchFolder scratch("gridbloom-fuzz-hiscores");
    static const std::filesystem::path path = [] {
        FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, scratch.path().string() + "/");
        return scratch.path();
    }();
    return path;
}

void writeFile(const char* name, std::string_view bytes) {
    std::ofstream file(folder() / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void checkShape(const HiScoreTable& table, bool numbered) {
    for (std::uint32_t mode = 0; mode < table.numModes(); ++mode) {
        const HiScoreTable::List& list = table.entries(mode);
        fuzzCheck(list.size() == table.maxLength());
        for (std::size_t i = 0; i < list.size(); ++i) {
            fuzzCheck(list[i] != nullptr && list[i]->mode == static_cast<std::int32_t>(mode));
            fuzzCheck(i == 0 || list[i - 1]->score >= list[i]->score);
            // Places run on from the first, wrapping as the 32-bit places of the file do.
            fuzzCheck(!numbered || i == 0 ||
                      static_cast<std::uint32_t>(list[i]->guid) ==
                          static_cast<std::uint32_t>(list[i - 1]->guid) + 1u);
        }
    }
}

bool sameRecord(const HiScoreRecord& a, const HiScoreRecord& b) {
    return a.your == b.your && a.guid == b.guid && a.score == b.score && a.mode == b.mode &&
           a.name == b.name && a.email == b.email && a.country == b.country &&
           a.extendedInfo == b.extendedInfo;
}

bool sameTables(const HiScoreTable& a, const HiScoreTable& b) {
    for (std::uint32_t mode = 0; mode < a.numModes(); ++mode) {
        for (std::size_t i = 0; i < a.maxLength(); ++i) {
            if (!sameRecord(*a.entries(mode)[i], *b.entries(mode)[i])) {
                return false;
            }
        }
    }
    return true;
}

bool blank(const HiScoreTable& table) {
    for (std::uint32_t mode = 0; mode < table.numModes(); ++mode) {
        for (const auto& entry : table.entries(mode)) {
            if (!entry->isBlank() || entry->guid != 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input's messages go to a log of its own, which the next input's replaces.
    ServiceSlot<Logger> log(std::make_unique<Logger>(""));
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeFile(HiScoreSync::localFile, bytes);
    writeFile(HiScoreSync::globalFile, bytes);
    // The copy of the tables an earlier run saved is not this run's.
    std::filesystem::remove(folder() / HiScoreSync::backupFile);
    FakeHttpClient http;
    FakeClock clock;
    {
        HiScoreSync globalOnly(http, clock, {});
        globalOnly.loadGlobal(HiScoreSync::globalFile);
        fuzzCheck(globalOnly.clientGuid().empty() && blank(globalOnly.localTable()));
        checkShape(globalOnly.globalTable(), true);
    }
    HiScoreSync loaded(http, clock, {});
    loaded.loadLocal(HiScoreSync::localFile);
    loaded.loadGlobal(HiScoreSync::globalFile);
    checkShape(loaded.localTable(), false);
    checkShape(loaded.globalTable(), true);
    fuzzCheck(loaded.saveLocal(HiScoreSync::localFile) && loaded.saveGlobal(HiScoreSync::globalFile));

    HiScoreSync again(http, clock, {});
    again.loadLocal(HiScoreSync::localFile);
    again.loadGlobal(HiScoreSync::globalFile);
    fuzzCheck(again.status() != "CHEATER!!!" && again.clientGuid() == loaded.clientGuid());
    fuzzCheck(sameTables(again.localTable(), loaded.localTable()));
    fuzzCheck(sameTables(again.globalTable(), loaded.globalTable()));
    return 0;
}
