// Any bytes as an Ogg Vorbis file: opening, decoding to the end and rewinding must stay inside
// their memory and end.
#include "../tests/audio/ByteStream.h"
#include "audio/FormatConverter.h"
#include "audio/OggSource.h"
#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OggSource source(std::make_unique<ByteStream>(std::string(reinterpret_cast<const char*>(data), size)));
    FormatConverter converter;
    converter.setSource(&source);
    std::array<std::uint8_t, 4 * 4096> out{};
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 64 && converter.read(out.data(), {44100, 2, 16}, 4096) == 4096; ++i) {
        }
        source.rewind();
    }
    return 0;
}
