/*
 * Assembles the Windows platform from its parts, and hands ownership of them to the returned
 * Platform. The display alone is made later, through a factory that needs the window system.
 */
#include "platform/win32/Win32Platform.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlDesktop.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/win32/AppDataFolders.h"
#include "platform/win32/CounterClock.h"
#include "platform/win32/MutexInstanceLock.h"
#include "platform/win32/ShellDesktop.h"
#include "platform/win32/WinInetHttpClient.h"

Platform makeWin32Platform() {
    Platform platform;
    platform.folders = appDataFolders();
    platform.clock = std::make_unique<CounterClock>();
    platform.instanceLock = std::make_unique<MutexInstanceLock>();
    auto window = std::make_unique<SdlWindowSystem>();
    // The reference is taken before the pointer moves; the object itself stays where it is on the
    // heap. makeDisplay may therefore be called only while that window system lives.
    SdlWindowSystem& sdlWindow = *window;
    platform.window = std::move(window);
    platform.makeDisplay = [&sdlWindow]() -> std::unique_ptr<Display> {
        return std::make_unique<SdlDisplay>(sdlWindow.window());
    };
    platform.audio = std::make_unique<SdlAudioOutput>();
    platform.desktop = std::make_unique<SdlDesktop>(std::make_unique<ShellDesktop>());
    platform.http = std::make_unique<WinInetHttpClient>();
    return platform;
}
