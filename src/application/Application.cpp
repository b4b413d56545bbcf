/*
 * Creates the window shell and drives its loop, turning a failed or refused start into an exit
 * status. A caller uses either run, or startFrames once and then frame for each pass.
 */
#include "application/Application.h"
#include "application/WindowShell.h"
#include "io/Logger.h"
#include "platform/Platform.h"

Application::Application(Platform& platform) {
    // The run's log belongs with the player's files; the shell writes its first line.
    Logger::setFolder(platform.folders.log);
    // The derived part does not exist yet, so a virtual call made during this construction reaches
    // the defaults below.
    shell_ = std::make_unique<WindowShell>(*this, platform);
}

Application::~Application() = default;

bool Application::mayClose() {
    return true;
}
void Application::tick() {}
void Application::beforeRun() {}
void Application::mouseLeft() {}
void Application::windowMinimised(bool) {}
void Application::focusLost() {}

int Application::run() {
    if (const std::optional<int> status = startFrames()) {
        return *status;
    }
    shell_->messageLoop();
    return 0;
}

std::optional<int> Application::startFrames() {
    if (shell_->startFailure() != WindowShell::StartFailure::None) {
        return shell_->exitStatus();
    }
    if (refusedStatus_) {
        return *refusedStatus_;
    }
    beforeRun();
    return std::nullopt;
}

bool Application::frame() {
    return shell_->frame();
}

void Application::refuseStart(int status) {
    // Only recorded, so a derived constructor can call it; startFrames reads it later and then
    // skips beforeRun.
    refusedStatus_ = status;
}

void Application::requestQuit() {
    quitRequested_ = true;
}
