#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Ogg Vorbis bytes of interleaved stereo float PCM. The stream serial is fixed so the same samples
// always give the same file.
class VorbisEncoder {
public:
    static std::vector<uint8_t> encode(const std::vector<float>& interleaved, int rate, float quality,
                                       const std::string& title);
};

} // namespace assetgen
