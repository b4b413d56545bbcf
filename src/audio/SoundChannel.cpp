/*
 * Feeds one looping ring from a queue of sources. play() only clears flags and requests a restart;
 * service(), run by the mixer pass, locks the free part of the ring, writes converted frames,
 * covers the rest with silence and begins the drain after a short fill. Callers and mixer share
 * the flags and positions under the device lock, which must be re-entrant because service() calls
 * stop() with it held.
 */
#include "audio/SoundChannel.h"
#include "audio/SoundDevice.h"
#include "base/CriticalSection.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int Silence = -10000;

} // namespace

SoundChannel::SoundChannel(SoundDevice& device, const AudioFormat& format,
                           std::unique_ptr<AudioBuffer> buffer)
    : device_(device), format_(format), buffer_(std::move(buffer)), ringBytes_(buffer_ ? buffer_->size() : 0),
      frameSize_(format.frameSize()) {}

SoundChannel::~SoundChannel() {
    {
        CriticalSection::Guard guard(device_.lock());
        if (buffer_) {
            buffer_->stop();
            buffer_.reset();
        }
        device_.removeChannel(*this);
    }
    // Off the device's list, the channel is out of the mixer's reach, so this needs no lock.
    converter_.setSource(nullptr);
}

void SoundChannel::addSource(std::unique_ptr<SoundSource> source) {
    CriticalSection::Guard guard(device_.lock());
    releaseRetiredSources();
    if (source) {
        sources_.push_back(std::move(source));
    }
}

void SoundChannel::setLooping(bool looping) {
    CriticalSection::Guard guard(device_.lock());
    releaseRetiredSources();
    looping_ = looping;
}

void SoundChannel::play() {
    CriticalSection::Guard guard(device_.lock());
    releaseRetiredSources();
    if (!buffer_) {
        return;
    }
    draining_ = false;
    finished_ = false;
    // A ring that is still draining keeps running and later passes refill it; only an idle one
    // needs a full fill from its start.
    if (idle_) {
        restartRequested_ = true;
    }
}

void SoundChannel::stop() {
    CriticalSection::Guard guard(device_.lock());
    if (idle_) {
        return;
    }
    restartRequested_ = false;
    if (!draining_) {
        startDraining();
    }
}

void SoundChannel::startDraining() {
    draining_ = true;
    lastCursor_ = buffer_->playCursor() & ~3;
    playedWhileDraining_ = 0;
}

void SoundChannel::setVolume(int percent) {
    CriticalSection::Guard guard(device_.lock());
    if (buffer_) {
        buffer_->setVolume(volumeToHundredths(percent));
    }
}

void SoundChannel::setPan(int pan) {
    CriticalSection::Guard guard(device_.lock());
    if (buffer_) {
        buffer_->setPan(panToHundredths(pan));
    }
}

void SoundChannel::setSpeed(float factor) {
    CriticalSection::Guard guard(device_.lock());
    if (buffer_) {
        buffer_->setFrequency(static_cast<int>(static_cast<float>(format_.rate) * factor));
    }
}

int SoundChannel::volume() const {
    CriticalSection::Guard guard(device_.lock());
    return buffer_ ? buffer_->volume() : Silence;
}

int SoundChannel::pan() const {
    CriticalSection::Guard guard(device_.lock());
    return buffer_ ? buffer_->pan() : 0;
}

bool SoundChannel::isFinished() const {
    CriticalSection::Guard guard(device_.lock());
    return finished_;
}

bool SoundChannel::isPlayedOut() const {
    CriticalSection::Guard guard(device_.lock());
    return finished_ && idle_;
}

// Doubling the percentage adds about 1500: 100 gives 9968 - 10000 = -32, 50 gives -1532 and 1
// gives -10000. Zero has no finite logarithm, hence the early return, and the cap keeps
// percentages above 100 from exceeding 0.
int SoundChannel::volumeToHundredths(int percent) {
    if (percent <= 0) {
        return Silence;
    }
    const int attenuation = std::min(static_cast<int>(1500.48 * std::log2(percent)), -Silence);
    return attenuation + Silence;
}

int SoundChannel::panToHundredths(int pan) {
    return pan * 78 + Silence;
}

void SoundChannel::service() {
    if (!buffer_) {
        return;
    }
    const int frames = lockNextRegion();
    if (frames == 0) {
        return;
    }
    const int written = finished_ ? 0 : fillFromSources(region_, frames);
    // Runs even when no source wrote anything: the ring loops, so whatever is left in the region
    // would be heard again.
    fillSilence(region_ + written * frameSize_, frames - written);
    buffer_->unlock();
    region_ = nullptr;
    // Restarting after the fill means playback begins with new sound. It must also precede stop()
    // below, which clears the request and measures the drain from the current cursor.
    if (restartRequested_) {
        restartRequested_ = false;
        restartBuffer();
    }
    if (written < frames) {
        stop();
    }
}

void SoundChannel::restartBuffer() {
    buffer_->stop();
    buffer_->setPlayCursor(0);
    buffer_->play();
}

// The region of the ring the next fill writes, locked; its length in frames, 0 for none.
int SoundChannel::lockNextRegion() {
    if (restartRequested_) {
        writePosition_ = ringBytes_;
        idle_ = false;
        return lockRegion(0, ringBytes_);
    }
    if (writePosition_ == ringBytes_) {
        writePosition_ = 0;
    }
    const int cursor = buffer_->playCursor() & ~3;
    if (draining_ && hasDrained(cursor)) {
        buffer_->stop();
        finished_ = true;
        idle_ = true;
        draining_ = false;
        return 0;
    }
    const int offset = writePosition_;
    // With a ring of 100000 and the write position at 30000, a cursor at 40000 frees too little
    // (10000 < 25000), one at 60000 frees 30000 to 60000, and one at 5000 has wrapped and frees
    // the tail up to 100000.
    if (cursor < writePosition_) {
        writePosition_ = ringBytes_;
    } else if (cursor - writePosition_ < ringBytes_ / 4) {
        return 0;
    } else {
        writePosition_ = cursor;
    }
    return lockRegion(offset, writePosition_ - offset);
}

int SoundChannel::lockRegion(int offset, int length) {
    region_ = buffer_->lock(offset, length);
    return region_ == nullptr ? 0 : length / frameSize_;
}

// Counts what the cursor has played since it was last seen; true once a whole ring has played.
bool SoundChannel::hasDrained(int cursor) {
    // Negative once the cursor has wrapped: from 99000 to 1000 in a ring of 100000 is -98000 +
    // 100000 = 2000.
    int moved = cursor - lastCursor_;
    if (moved < 0) {
        moved += ringBytes_;
    }
    playedWhileDraining_ += moved;
    lastCursor_ = cursor;
    return playedWhileDraining_ >= ringBytes_;
}

int SoundChannel::fillFromSources(std::uint8_t* destination, int frames) {
    int written = 0;
    bool rewoundOnce = false;
    while (written < frames) {
        if (sources_.empty()) {
            finished_ = true;
            return written;
        }
        SoundSource& source = *sources_.front();
        converter_.setSource(&source);
        const int delivered = converter_.read(destination + written * frameSize_, format_, frames - written);
        written += delivered;
        if (written == frames) {
            return written;
        }
        // Only a source with a successor leaves the queue. The last one stays, so that it can loop
        // or be played again.
        if (sources_.size() > 1) {
            retired_.push_back(std::move(sources_.front()));
            sources_.pop_front();
            continue;
        }
        // A looping source that delivers nothing even after a rewind ends here; otherwise this
        // loop would spin forever with the device lock held.
        if (!looping_ || (rewoundOnce && delivered == 0)) {
            if (!looping_) {
                source.rewind();
            }
            finished_ = true;
            return written;
        }
        source.rewind();
        rewoundOnce = true;
    }
    return written;
}

void SoundChannel::fillSilence(std::uint8_t* destination, int frames) const {
    if (frames > 0) {
        std::memset(destination, format_.bits == 8 ? 128 : 0, static_cast<std::size_t>(frames * frameSize_));
    }
}

// Called from addSource, setLooping and play, but not from stop(), which also runs on the mixer
// thread.
void SoundChannel::releaseRetiredSources() {
    retired_.clear();
}
