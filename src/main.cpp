/*
 * Builds the platform chosen at compile time, runs the application on it and returns its status.
 */
#include "application/MainApplication.h"
#include "screens/FrontEndScreens.h"
#ifdef _WIN32
#include "platform/win32/Win32Platform.h"
#else
#include "platform/sdl/SdlPlatform.h"
#endif

int main() {
#ifdef _WIN32
    Platform platform = makeWin32Platform();
#else
    Platform platform = makeSdlPlatform();
#endif
    // Declared outside the block, whose end destroys the application before platform.
    int status = 0;
    {
        MainApplication application(platform, std::make_unique<FrontEndScreens>());
        status = application.run();
    }
    return status;
}
