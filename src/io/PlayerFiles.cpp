/*
 * Looks up a player's file by exact name, pointing into the constant list.
 */
#include "io/PlayerFiles.h"
#include <algorithm>

const PlayerFile* playerfiles::find(std::string_view name) {
    const auto file =
        std::find_if(all.begin(), all.end(), [&](const PlayerFile& kind) { return kind.name == name; });
    return file == all.end() ? nullptr : &*file;
}
