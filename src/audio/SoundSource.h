#pragma once
#include "base/AudioFormat.h"
#include <cstdint>

// Something a sound channel plays: a sample in memory or a decoded stream. Frames are written
// in the source's own format; fewer than asked means the source is exhausted.
class SoundSource {
public:
    virtual ~SoundSource() = default;
    // Frames already in the destination's format; no source of the game offers this.
    virtual int readConverted(std::uint8_t* /*destination*/, int /*frames*/, const AudioFormat& /*format*/) {
        return 0;
    }
    virtual int read(std::uint8_t* /*destination*/, int /*frames*/) { return 0; }
    virtual AudioFormat format() const { return {}; }
    // The next read starts again from the beginning.
    virtual void rewind() = 0;
};
