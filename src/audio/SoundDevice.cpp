/*
 * Keeps sound channels playing by servicing each listed one in turn, either from a mixer thread or
 * from whoever calls the pass. The output is kept only if it is open and starts; without it,
 * channels are still made but get no buffer, and the controls report failure. One lock guards the
 * channel list, which holds plain pointers to channels their callers own.
 */
#include "audio/SoundDevice.h"
#include "audio/SoundChannel.h"
#include "base/ServiceSlot.h"
#include "platform/AudioOutput.h"
#include <chrono>
#include <thread>

namespace {

constexpr int AboveNormalPriority = 1;
// Slept after each pass, so passes start at least 10 ms apart.
constexpr auto MixerPeriod = std::chrono::milliseconds(10);

} // namespace

SoundDevice::SoundDevice(const AudioFormat& format, AudioOutput& output, Mixing mixing) : format_(format) {
    if (!output.isOpen() || !output.play()) {
        return;
    }
    output_ = &output;
    if (mixing == Mixing::Thread && mixer_.start()) {
        mixer_.setPriority(AboveNormalPriority);
    }
}

SoundDevice::~SoundDevice() {
    // The thread must end before the output stops, since its passes use this object's lock and
    // list.
    mixer_.requestStop();
    mixer_.join();
    if (output_ != nullptr) {
        output_->stop();
    }
}

bool SoundDevice::play() {
    return output_ != nullptr && output_->play();
}

bool SoundDevice::stop() {
    return output_ != nullptr && output_->stop();
}

int SoundDevice::volume() const {
    // Without an output this reports -100 dB, in hundredths.
    return output_ != nullptr ? output_->volume() : -10000;
}

bool SoundDevice::setVolume(int hundredths) {
    return output_ != nullptr && output_->setVolume(hundredths);
}

int SoundDevice::pan() const {
    return output_ != nullptr ? output_->pan() : 0;
}

bool SoundDevice::setPan(int hundredths) {
    return output_ != nullptr && output_->setPan(hundredths);
}

bool SoundDevice::setSpeed(float) {
    return false;
}

std::unique_ptr<SoundChannel> SoundDevice::createChannel(const AudioFormat& format, int ringBytes) {
    CriticalSection::Guard guard(lock_);
    const int bytes = ringBytes > 0 ? ringBytes : SoundChannel::DefaultRingBytes;
    auto buffer = output_ != nullptr ? output_->createBuffer(format, bytes) : nullptr;
    auto channel = std::make_unique<SoundChannel>(*this, format, std::move(buffer));
    // Listed only once fully built, under the lock, so no pass meets a half-made channel.
    channels_.push_back(channel.get());
    return channel;
}

SoundDevice* SoundDevice::instance() {
    return ServiceSlot<SoundDevice>::current();
}

std::size_t SoundDevice::channelCount() const {
    CriticalSection::Guard guard(lock_);
    return channels_.size();
}

void SoundDevice::serviceChannels() {
    CriticalSection::Guard guard(lock_);
    for (SoundChannel* channel : channels_) {
        channel->service();
    }
}

void SoundDevice::removeChannel(SoundChannel& channel) {
    // Waits for a running pass, which holds the lock throughout; afterwards the channel can be
    // destroyed.
    CriticalSection::Guard guard(lock_);
    std::erase(channels_, &channel);
}

void SoundDevice::MixerThread::run() {
    while (!stopRequested()) {
        device_.serviceChannels();
        std::this_thread::sleep_for(MixerPeriod);
    }
}
