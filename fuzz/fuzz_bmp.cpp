// The BMP decoder on arbitrary bytes, then every pixel it claims to have is read back, so a
// picture larger than its buffer shows as an out-of-bounds read.
#include "media/Bitmap.h"
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<Bitmap> bitmap = Bitmap::decode(std::span<const std::uint8_t>(data, size));
    if (!bitmap) {
        return 0;
    }
    unsigned sum = 0;
    for (std::int32_t y = 0; y < bitmap->height(); ++y) {
        const std::uint8_t* row = bitmap->pixel(0, y);
        for (std::int32_t i = 0; i < bitmap->stride(); ++i) {
            sum += row[i];
        }
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
