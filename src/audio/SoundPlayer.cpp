#include "audio/SoundPlayer.h"
#include "audio/OggSource.h"
#include "audio/SampleSource.h"
#include "audio/SoundChannel.h"
#include "audio/SoundDevice.h"

namespace {

SoundPlayer*& current() {
    static SoundPlayer* player = nullptr;
    return player;
}

SoundDevice* usableDevice() {
    SoundDevice* device = SoundDevice::instance();
    return device != nullptr && device->hasOutput() ? device : nullptr;
}

} // namespace

SoundPlayer::SoundPlayer() : device_(usableDevice()) {
    current() = this;
}

SoundPlayer::~SoundPlayer() {
    effects_.clear();
    if (current() == this) {
        current() = nullptr;
    }
}

SoundPlayer* SoundPlayer::instance() {
    return current();
}

bool SoundPlayer::play(const std::string& name, int volume, int pan) {
    if (device_ == nullptr) {
        return false;
    }
    destroyPlayedOutEffects();
    auto source = makeSource(name);
    if (!source) {
        return false;
    }
    auto channel = device_->createChannel(device_->format());
    channel->addSource(std::move(source));
    channel->setVolume(volume);
    channel->setPan(pan);
    channel->play();
    effects_.push_back(std::move(channel));
    return true;
}

std::unique_ptr<SoundChannel> SoundPlayer::openStream(const std::string& name) {
    if (device_ == nullptr) {
        return nullptr;
    }
    auto source = makeSource(name);
    if (!source) {
        return nullptr;
    }
    auto channel = device_->createChannel(device_->format());
    channel->addSource(std::move(source));
    return channel;
}

// A channel whose sources ran out still plays its ring until it has drained; only then is it
// silent and safe to destroy.
void SoundPlayer::destroyPlayedOutEffects() {
    std::erase_if(effects_,
                  [](const std::unique_ptr<SoundChannel>& channel) { return channel->isPlayedOut(); });
}

std::unique_ptr<SoundSource> SoundPlayer::makeSource(const std::string& name) const {
    auto sample = std::make_unique<SampleSource>(name);
    if (sample->hasData()) {
        return sample;
    }
    sample.reset();
    auto stream = std::make_unique<OggSource>(name);
    if (!stream->isReady()) {
        return nullptr;
    }
    return stream;
}
