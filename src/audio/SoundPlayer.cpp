#include "audio/SoundPlayer.h"
#include "audio/OggSource.h"
#include "audio/SampleSource.h"
#include "audio/SoundChannel.h"
#include "audio/SoundDevice.h"
#include "base/ServiceSlot.h"
#include "io/FileSystem.h"

namespace {

SoundDevice* usableDevice() {
    SoundDevice* device = SoundDevice::instance();
    return device != nullptr && device->hasOutput() ? device : nullptr;
}

} // namespace

SoundPlayer::SoundPlayer() : hadDevice_(usableDevice() != nullptr) {}

SoundPlayer::~SoundPlayer() = default;

SoundPlayer* SoundPlayer::instance() {
    return ServiceSlot<SoundPlayer>::current();
}

bool SoundPlayer::play(const std::string& name, int volume, int pan) {
    SoundDevice* device = this->device();
    if (device == nullptr) {
        return false;
    }
    destroyPlayedOutEffects();
    auto source = makeSource(name);
    if (!source) {
        return false;
    }
    auto channel = device->createChannel(device->format());
    channel->addSource(std::move(source));
    channel->setVolume(volume);
    channel->setPan(pan);
    channel->play();
    effects_.push_back(std::move(channel));
    return true;
}

std::unique_ptr<SoundChannel> SoundPlayer::openStream(const std::string& name) {
    SoundDevice* device = this->device();
    if (device == nullptr) {
        return nullptr;
    }
    auto source = makeSource(name);
    if (!source) {
        return nullptr;
    }
    auto channel = device->createChannel(device->format());
    channel->addSource(std::move(source));
    return channel;
}

// The device current now: one made current later may have replaced the one there was at
// construction.
SoundDevice* SoundPlayer::device() const {
    return hadDevice_ ? usableDevice() : nullptr;
}

// A channel whose sources ran out still plays its ring until it has drained; only then is it
// silent and safe to destroy.
void SoundPlayer::destroyPlayedOutEffects() {
    std::erase_if(effects_,
                  [](const std::unique_ptr<SoundChannel>& channel) { return channel->isPlayedOut(); });
}

std::unique_ptr<SoundSource> SoundPlayer::makeSource(const std::string& name) const {
    // Music has no ".wav": going straight to the ".ogg" keeps a normal run's log free of
    // failed opens. A name with neither file still reports both.
    if (FileSystem::instance().contains(name + ".wav") || !FileSystem::instance().contains(name + ".ogg")) {
        auto sample = std::make_unique<SampleSource>(name);
        if (sample->hasData()) {
            return sample;
        }
    }
    auto stream = std::make_unique<OggSource>(name);
    if (!stream->isReady()) {
        return nullptr;
    }
    return stream;
}
