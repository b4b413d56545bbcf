#pragma once
#include "platform/Platform.h"
#include <functional>

// The browser platform: SDL's canvas, events and Web Audio, the browser's fetch, the game's data
// preloaded at /game, the player's folders in the browser's storage under /persistent, a tab
// per game. The sound is mixed by the caller once per frame (the page has no threads).
Platform makeWebPlatform();

// Hands the page's frames to the game: frame runs once per display frame until it returns
// false, then ended runs once. Returns at once; the page's event loop does the rest.
void runEachFrame(std::function<bool()> frame, std::function<void()> ended);
