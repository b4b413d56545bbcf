#include "application/MainApplication.h"
#include "2d/DDRenderer2D.h"
#include "application/FrameTimer.h"
#include "application/FrontEnd.h"
#include "application/GameApp.h"
#include "application/WindowShell.h"
#include "audio/SoundDevice.h"
#include "hiscores/HiScoreSync.h"
#include "input/InputDispatcher.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/Platform.h"

namespace {
constexpr AudioFormat deviceFormat{44100, 2, 16};
}

MainApplication::MainApplication(Platform& platform, std::unique_ptr<FrontEnd> frontEnd)
    : Application(platform), frontEnd_(std::move(frontEnd)) {
    if (shell().startFailure() != WindowShell::StartFailure::None) {
        return;
    }
    const auto mixing = platform.mixingByCaller ? SoundDevice::Mixing::Manual : SoundDevice::Mixing::Thread;
    SoundDevice::install(std::make_unique<SoundDevice>(deviceFormat, *platform.audio, mixing));
    FileSystem& files = FileSystem::instance();
    for (const char* folder : {"./config/", "./data/", "./sound/", "./images/"}) {
        files.addSearchDirectory(folder);
    }
    display_ = platform.makeDisplay();
    Renderer::install(std::make_unique<DDRenderer2D>(*display_));
    game_ = std::make_unique<GameApp>(*this, platform, *frontEnd_);
    FrameTimer::install(platform.clock.get(), platform.desktop.get());
    FrameTimer::reset();
}

MainApplication::~MainApplication() {
    if (!game_) {
        // A second copy leaves the running copy's log alone; a copy without a window closes
        // the log it wrote its reason to.
        if (shell().startFailure() == WindowShell::StartFailure::NoWindow) {
            Logger::shutdown();
        }
        return;
    }
    game_.reset();
    // The hiscore worker uses the platform's HTTP client: stop and join it while that exists.
    HiScoreSync::destroy();
    Logger::shutdown();
    FileSystem::destroy();
    InputDispatcher::destroy();
    SoundDevice::install(nullptr);
    FrameTimer::destroy();
    Renderer::destroy();
}

bool MainApplication::mayClose() {
    return !game_ || game_->mayClose();
}

void MainApplication::tick() {
    Renderer& renderer = Renderer::instance();
    renderer.clear();
    game_->update(FrameTimer::step());
    if (quitRequested()) {
        return;
    }
    game_->draw();
    FrameTimer::tick();
    renderer.present();
}

void MainApplication::mouseLeft() {
    if (game_) {
        game_->mouseLeft();
    }
}

void MainApplication::windowMinimised(bool minimised) {
    if (game_) {
        game_->setWindowMinimised(minimised);
    }
}
