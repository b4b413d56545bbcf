#include "application/MainApplication.h"
#include "platform/sdl/SdlPlatform.h"

int main() {
    Platform platform = makeSdlPlatform();
    int status = 0;
    {
        MainApplication application(platform);
        status = application.run();
    }
    return status;
}
