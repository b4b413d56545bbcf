#include "application/MainApplication.h"
#include "platform/sdl/SdlPlatform.h"
#include "screens/FrontEndScreens.h"

int main() {
    Platform platform = makeSdlPlatform();
    int status = 0;
    {
        MainApplication application(platform, std::make_unique<FrontEndScreens>());
        status = application.run();
    }
    return status;
}
