#include "application/Services.h"
#include "2d/DDRenderer2D.h"
#include "application/FrameTimer.h"
#include "audio/Sample.h"
#include "audio/SoundDevice.h"
#include "hiscores/HiScoreServerSettings.h"
#include "hiscores/HiScoreSync.h"
#include "input/InputDispatcher.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "media/AnimationData.h"
#include "media/FontData.h"
#include "media/PreloadCache.h"
#include "media/ResourceRegistry.h"
#include "platform/Platform.h"

namespace {
constexpr AudioFormat deviceFormat{44100, 2, 16};
} // namespace

Services::Services(Platform& platform)
    : platform_(platform), timer_(std::make_unique<FrameTimer>(platform.clock.get(), platform.desktop.get())),
      input_(std::make_unique<InputDispatcher>()), files_(std::make_unique<FileSystem>()),
      log_(std::make_unique<Logger>(platform.folders.log)),
      samples_(std::make_unique<ResourceRegistry<Sample>>()),
      fonts_(std::make_unique<ResourceRegistry<FontData>>()),
      animations_(std::make_unique<ResourceRegistry<AnimationData>>()),
      preloaded_(std::make_unique<PreloadCache>()) {}

// The game application is gone by now, and with it every screen, sound and handle.
Services::~Services() {
    // The hiscore worker posts through the platform's HTTP client: it is stopped and joined while
    // that client exists, before anything it might still reach ends.
    hiscores_.empty();
    // The preloaded animations count in the animations' table; the tables' pictures hold surfaces
    // of the renderer.
    preloaded_.empty();
    animations_.empty();
    fonts_.empty();
    samples_.empty();
    // Then in the game's own order: the log writes its tally, the file system, the input (which
    // its listeners no longer find), the sound device, the timer, and the renderer last, with the
    // display it presents to.
    if (!logLeftAlone_) {
        log_.get()->end();
    }
    log_.empty();
    files_.empty();
    input_.empty();
    sound_.empty();
    timer_.empty();
    renderer_.empty();
    display_.reset();
}

SoundDevice& Services::startSound() {
    const auto mixing = platform_.mixingByCaller ? SoundDevice::Mixing::Manual : SoundDevice::Mixing::Thread;
    return sound_.fill(std::make_unique<SoundDevice>(deviceFormat, *platform_.audio, mixing));
}

Renderer& Services::startRenderer() {
    renderer_.empty();
    display_ = platform_.makeDisplay();
    return renderer_.fill(std::make_unique<DDRenderer2D>(*display_));
}

HiScoreSync& Services::hiscores() {
    if (HiScoreSync* made = hiscores_.get()) {
        return *made;
    }
    return hiscores_.fill(
        std::make_unique<HiScoreSync>(*platform_.http, *platform_.clock, HiScoreServerSettings::load()));
}
