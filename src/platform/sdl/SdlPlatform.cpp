/*
 * Puts together the desktop build's Platform from its SDL, POSIX and curl parts. The display alone
 * is left as a factory, because it needs an SDL window that exists only after the window system's
 * open() has succeeded.
 */
#include "platform/sdl/SdlPlatform.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/posix/FileInstanceLock.h"
#include "platform/posix/HangUp.h"
#include "platform/posix/SpawnDesktop.h"
#include "platform/posix/SteadyClock.h"
#include "platform/posix/UserFolders.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlDesktop.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"

Platform makeSdlPlatform() {
    // Closing the terminal the game was started from ends it in order, keeping what it keeps.
    hangup::endsAsTermination();
    Platform platform;
    platform.folders = userFolders(GRIDBLOOM_DATA_FROM_PROGRAM);
    platform.clock = std::make_unique<SteadyClock>();
    // The lock takes its place from folders.log, so the folders must be filled in first.
    platform.instanceLock = std::make_unique<FileInstanceLock>(platform.folders.log);
    auto window = std::make_unique<SdlWindowSystem>();
    SdlWindowSystem& sdlWindow = *window;
    platform.window = std::move(window);
    // The reference stays good when platform is moved, as the window system lives on the heap;
    // makeDisplay must not be called once that object is gone.
    platform.makeDisplay = [&sdlWindow]() -> std::unique_ptr<Display> {
        return std::make_unique<SdlDisplay>(sdlWindow.window());
    };
    platform.audio = std::make_unique<SdlAudioOutput>();
    platform.desktop = std::make_unique<SdlDesktop>(std::make_unique<SpawnDesktop>());
    platform.http = std::make_unique<CurlHttpClient>();
    return platform;
}
