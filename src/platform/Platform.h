#pragma once
#include "platform/AudioOutput.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Display.h"
#include "platform/GameFolders.h"
#include "platform/HttpClient.h"
#include "platform/InstanceLock.h"
#include "platform/WindowSystem.h"
#include <functional>
#include <memory>

// The operating-system services the game runs on, handed over as one bundle: main() builds the
// real one, tests the headless one. The bundle outlives the application that uses it.
struct Platform {
    GameFolders folders;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<InstanceLock> instanceLock;
    std::unique_ptr<WindowSystem> window;
    // Makes the display for the window once the window is open (never none: a display that
    // cannot show anything says so from present).
    std::function<std::unique_ptr<Display>()> makeDisplay;
    std::unique_ptr<AudioOutput> audio;
    // True when the caller services the sound channels itself (tests stepping frames) instead of
    // the sound device's mixer thread.
    bool mixingByCaller = false;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<HttpClient> http;
};
