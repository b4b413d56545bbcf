#pragma once
#include <string>
#include <vector>

// Where the game's files live. The shipped data is read-only and found from the program's own
// location; the player's files are the player's own: read from there first, always saved there,
// each folder made (readable by its owner only) when the first file is saved into it.
struct GameFolders {
    // Where the shipped data may be, in the order to look; each holds config/, data/, sound/ and
    // images/.
    std::vector<std::string> dataCandidates;
    // The player's settings (the display, the name entry's defaults, the server, preferences).
    std::string settings;
    // The player's hiscore tables.
    std::string hiscores;
    // The diagnostic log.
    std::string log;
};
