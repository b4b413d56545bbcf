#pragma once
#include "platform/Platform.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include "platform/headless/HeadlessDesktop.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessWindowSystem.h"

// The whole platform in memory, with typed access to each part for tests: a fake clock, a window
// fed from a queue, a display that keeps the last frame, an audio output pumped by the caller.
struct HeadlessPlatform {
    struct Options {
        bool windowOpens = true;
        bool anotherCopyRuns = false;
        bool soundHardware = true;
    };
    explicit HeadlessPlatform(Options options);
    HeadlessPlatform() : HeadlessPlatform(Options{}) {}

    Platform platform;
    FakeClock* clock = nullptr;
    HeadlessWindowSystem* window = nullptr;
    HeadlessAudioOutput* audio = nullptr;
    HeadlessDesktop* desktop = nullptr;
    FakeHttpClient* http = nullptr;
    // Made when the application asks for it.
    HeadlessDisplay* display = nullptr;
};
