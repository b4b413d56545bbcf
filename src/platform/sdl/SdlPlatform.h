#pragma once
#include "platform/Platform.h"

// The real platform: SDL window, display and sound, curl for HTTP, the steady clock, a lock
// file for the single running copy, xdg-open for documents.
Platform makeSdlPlatform();
