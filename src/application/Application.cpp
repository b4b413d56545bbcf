/*
 * Runs the program through the window shell: run checks the start and then loops here, while a
 * host calls startFrames once and then frame repeatedly.
 */
#include "application/Application.h"
#include "application/WindowShell.h"
#include "platform/Platform.h"

Application::Application(Platform& platform) {
    shell_ = std::make_unique<WindowShell>(*this, platform);
}

// Defined here, where WindowShell is a complete type, because unique_ptr needs that to delete it.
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
    // A shell failure outranks a refused start, and either one skips beforeRun.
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
    refusedStatus_ = status;
}

void Application::requestQuit() {
    quitRequested_ = true;
}
