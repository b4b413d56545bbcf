#include "WebMain.h"
#include "audio/SoundDevice.h"
#include "platform/web/BrowserImports.h"
#include "platform/web/WebPlatform.h"
#include "screens/FrontEndScreens.h"
#include <memory>

// The browser game: the page calls the loop once per display frame, so main starts the game and
// returns; the game ends (the menu's exit, a web address opened) with the orderly shutdown.
namespace {
struct WebGame {
    Platform platform = makeWebPlatform();
    std::unique_ptr<MainApplication> application;
};

std::unique_ptr<WebGame>& webGame() {
    static std::unique_ptr<WebGame> game;
    return game;
}

bool frame() {
    if (!webGame()->application->frame()) {
        return false;
    }
    // No mixer thread on a page: the channels are filled once per frame, far enough ahead (each
    // ring holds about half a second) to ride out slow frames.
    if (SoundDevice* device = SoundDevice::instance()) {
        device->serviceChannels();
    }
    return true;
}

void end(int status) {
    webGame().reset();
    gridbloom_game_ended(status);
}
} // namespace

MainApplication* webApplication() {
    return webGame() ? webGame()->application.get() : nullptr;
}

int main() {
    webGame() = std::make_unique<WebGame>();
    webGame()->application =
        std::make_unique<MainApplication>(webGame()->platform, std::make_unique<FrontEndScreens>());
    if (const std::optional<int> status = webGame()->application->startFrames()) {
        end(*status);
        return *status;
    }
    runEachFrame(frame, [] { end(0); });
    return 0;
}
