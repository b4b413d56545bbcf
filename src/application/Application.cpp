#include "application/Application.h"
#include "application/WindowShell.h"
#include "platform/Platform.h"

Application::Application(Platform& platform) : shell_(std::make_unique<WindowShell>(*this, platform)) {}

Application::~Application() = default;

bool Application::mayClose() {
    return true;
}
void Application::tick() {}
void Application::beforeRun() {}
void Application::mouseLeft() {}
void Application::windowMinimised(bool) {}

int Application::run() {
    if (shell_->startFailure() != WindowShell::StartFailure::None) {
        return shell_->exitStatus();
    }
    beforeRun();
    shell_->messageLoop();
    return 0;
}

void Application::requestQuit() {
    quitRequested_ = true;
}
