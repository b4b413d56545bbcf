/*
 * Builds the fake parts, hands them to the Platform that owns them, and keeps typed raw pointers
 * for the tests. Those pointers are good only while the platform still holds the same parts.
 */
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessInstanceLock.h"

HeadlessPlatform::HeadlessPlatform(Options options) {
    // The current folder holds the data, and the player's files stay beside the shipped ones,
    // unless a test points them elsewhere.
    platform.folders = {{"."}, "./config", "./config", "."};
    auto fakeClock = std::make_unique<FakeClock>();
    // Taken before the move, which leaves the local pointer null.
    clock = fakeClock.get();
    platform.clock = std::move(fakeClock);

    platform.instanceLock = std::make_unique<HeadlessInstanceLock>(options.anotherCopyRuns);

    auto headlessWindow = std::make_unique<HeadlessWindowSystem>(options.windowOpens);
    window = headlessWindow.get();
    platform.window = std::move(headlessWindow);

    auto output = std::make_unique<HeadlessAudioOutput>(options.soundHardware);
    audio = output.get();
    platform.audio = std::move(output);
    platform.mixingByCaller = true;

    auto headlessDesktop = std::make_unique<HeadlessDesktop>();
    desktop = headlessDesktop.get();
    platform.desktop = std::move(headlessDesktop);

    auto fakeHttp = std::make_unique<FakeHttpClient>();
    http = fakeHttp.get();
    platform.http = std::move(fakeHttp);

    // The display pointer stays null until this runs, and a further call points it at the newer
    // display. The lambda captures this, so the object must stay at its address while makeDisplay
    // can still be called.
    platform.makeDisplay = [this]() {
        auto made = std::make_unique<HeadlessDisplay>();
        display = made.get();
        return std::unique_ptr<Display>(std::move(made));
    };
}
