#pragma once
#include "platform/GameFolders.h"

// The folders of the game on Windows: the data beside the program; settings and hiscores in
// "Gridbloom" under the roaming application data (%APPDATA%), the log under the local one
// (%LOCALAPPDATA%), so a roaming profile carries the tables but not the log.
GameFolders appDataFolders();
