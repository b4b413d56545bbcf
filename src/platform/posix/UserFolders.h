#pragma once
#include "platform/GameFolders.h"
#include <string>

// The folders of a game installed on a Linux desktop: the data beside the program, or at
// dataFromProgram (a path relative to the program's folder, fixed when the game is built); the
// player's files in the XDG base folders ($XDG_CONFIG_HOME, $XDG_DATA_HOME and $XDG_STATE_HOME,
// else ~/.config, ~/.local/share and ~/.local/state), each with a "gridbloom" folder of its own.
GameFolders userFolders(const std::string& dataFromProgram);
