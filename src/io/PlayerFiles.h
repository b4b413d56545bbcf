#pragma once
#include "io/FileWriter.h"
#include <array>
#include <string_view>

// Which of the player's folders a file of the player's is kept in.
enum class PlayerFolder { settings, hiscores };

// One kind of file the player keeps: its name, the folder it is kept in, and who may read it.
struct PlayerFile {
    const char* name;
    PlayerFolder folder;
    FileWriter::Access access;
};

// The one list of the player's files. The file system reads each of them from the player's
// folder of its kind first and saves it only there, with its access; it saves no other file, so
// a file the game saves must be declared here, and only here.
namespace playerfiles {

inline constexpr FileWriter::Access ownerOnly = FileWriter::Access::ownerOnly;

// The window or full screen.
inline constexpr PlayerFile display{"DDRenderer2D.xml", PlayerFolder::settings, ownerOnly};
// The name entry's last name, e-mail and country.
inline constexpr PlayerFile entryDefaults{"EngineBlossomHSDefault.xml", PlayerFolder::settings, ownerOnly};
// Where the hiscore server is; the game reads it and never writes it.
inline constexpr PlayerFile hiscoreServer{"HiScoreSync.xml", PlayerFolder::settings, ownerOnly};
// The volume, the rotation speed, the background animations, the window's size.
inline constexpr PlayerFile preferences{"Preferences.xml", PlayerFolder::settings, ownerOnly};
// The local tables and the identity at the server.
inline constexpr PlayerFile localHiscores{"hiscore.xml", PlayerFolder::hiscores, ownerOnly};
// The global tables the last exchange brought.
inline constexpr PlayerFile globalHiscores{"hiscore_global.xml", PlayerFolder::hiscores, ownerOnly};
// The last local tables saved well.
inline constexpr PlayerFile hiscoreBackup{"hiscore_backup.xml", PlayerFolder::hiscores, ownerOnly};
// The expert table, kept on this computer only: apart from the exchanged tables, so the local file
// and the exchange stay as every server reads them.
inline constexpr PlayerFile expertHiscores{"hiscore_expert.xml", PlayerFolder::hiscores, ownerOnly};
// The last expert table saved well.
inline constexpr PlayerFile expertBackup{"hiscore_expert_backup.xml", PlayerFolder::hiscores, ownerOnly};
// The level left unsolved, one for each mode in the modes' order.
inline constexpr std::array<PlayerFile, 4> savedLevels{{
    {"savedlevel_easy.xml", PlayerFolder::hiscores, ownerOnly},
    {"savedlevel_normal.xml", PlayerFolder::hiscores, ownerOnly},
    {"savedlevel_hard.xml", PlayerFolder::hiscores, ownerOnly},
    {"savedlevel_expert.xml", PlayerFolder::hiscores, ownerOnly},
}};

inline constexpr std::array<PlayerFile, 13> all{display,       entryDefaults,  hiscoreServer,  preferences,
                                                localHiscores, globalHiscores, hiscoreBackup,  expertHiscores,
                                                expertBackup,  savedLevels[0], savedLevels[1], savedLevels[2],
                                                savedLevels[3]};

// The player's file of that name, or none.
const PlayerFile* find(std::string_view name);

} // namespace playerfiles
