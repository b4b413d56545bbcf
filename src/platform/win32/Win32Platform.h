#pragma once
#include "platform/Platform.h"

// The real platform on Windows: SDL's window, display and sound (its Windows back ends), WinINet
// for HTTP, the performance counter, a named mutex for the single running copy, the shell for
// documents, the player's files under the application data folders.
Platform makeWin32Platform();
