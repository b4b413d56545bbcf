/*
 * Lets the caller drive the mixer, collecting every pumped block in one growing buffer.
 */
#include "platform/headless/HeadlessAudioOutput.h"

bool HeadlessAudioOutput::play() {
    playing_ = open_;
    return open_;
}

bool HeadlessAudioOutput::stop() {
    playing_ = false;
    return open_;
}

void HeadlessAudioOutput::pump(int frames) {
    if (frames <= 0) {
        return;
    }
    const std::size_t start = mixed_.size();
    // Two samples a frame, zeroed first: 100 frames append 200 samples, which stay silent while
    // stopped.
    mixed_.resize(start + 2 * static_cast<std::size_t>(frames), 0);
    if (playing_) {
        mix(mixed_.data() + start, frames);
    }
}
