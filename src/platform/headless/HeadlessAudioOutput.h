#pragma once
#include "platform/SoftwareMixer.h"
#include <cstdint>
#include <vector>

// An audio output without a device: time stands still until a test pumps frames, and every
// frame mixed is kept so the test can read it back (interleaved left, right).
class HeadlessAudioOutput : public SoftwareMixer {
public:
    // opens = false stands for a machine without sound hardware.
    explicit HeadlessAudioOutput(bool opens = true) : open_(opens) {}

    bool isOpen() const override { return open_; }
    std::string openFailure() const override { return open_ ? "" : "the test has no sound hardware"; }
    bool play() override;
    bool stop() override;

    // Mixes the next frames and keeps them; while the output is stopped they are silence and no
    // cursor moves.
    void pump(int frames);
    bool isPlaying() const { return playing_; }
    const std::vector<std::int16_t>& mixed() const { return mixed_; }
    void clearMixed() { mixed_.clear(); }

private:
    bool open_;
    bool playing_ = false;
    std::vector<std::int16_t> mixed_;
};
