/*
 * Keeps a copy of the picture, patched by the changed rectangles of each present, and turns it
 * into a BMP on request. Brightness is applied only while the BMP is made, so the stored frame
 * stays as it was given.
 */
#include "platform/headless/HeadlessDisplay.h"
#include "base/BmpWriter.h"
#include <algorithm>
#include <fstream>

namespace {
// Uses the low 8 bits only, so callers shift the channel down first. A channel of 200 at
// brightness 128 gives 100; 255 leaves it unchanged.
std::uint8_t scaled(std::uint32_t channel, int brightness) {
    return static_cast<std::uint8_t>((channel & 0xFF) * static_cast<std::uint32_t>(brightness) / 255);
}
} // namespace

HeadlessDisplay::HeadlessDisplay() : frame_(static_cast<std::size_t>(width) * height, 0) {}

bool HeadlessDisplay::present(const std::uint32_t* pixels, int pitch, std::span<const Rect> changed) {
    changed_.assign(changed.begin(), changed.end());
    for (const Rect& part : changed) {
        const int left = std::clamp(part.x, 0, width);
        // Clamped from left, not 0, so a rectangle wholly outside gives an empty range instead of
        // a reversed one. With x 630 and width 20, columns 630 to 639 are copied.
        const int right = std::clamp(part.x + part.width, left, width);
        const int top = std::clamp(part.y, 0, height);
        const int bottom = std::clamp(part.y + part.height, top, height);
        for (int y = top; y < bottom; ++y) {
            // The pitch counts pixels, not bytes, and may differ from the width of the stored
            // rows.
            std::copy(pixels + static_cast<std::size_t>(y) * pitch + left,
                      pixels + static_cast<std::size_t>(y) * pitch + right,
                      frame_.begin() + static_cast<std::ptrdiff_t>(y) * width + left);
        }
    }
    ++presentCount_;
    return true;
}

bool HeadlessDisplay::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    // Every mode change returns to full brightness; since setBrightness() refuses in a window, a
    // window stays at 255.
    brightness_ = 255;
    return true;
}

bool HeadlessDisplay::setBrightness(int step) {
    if (!fullScreen_) {
        return false;
    }
    brightness_ = std::clamp(step, 0, 255);
    return true;
}

std::string HeadlessDisplay::bmpBytes() const {
    return bmpwriter::file(width, height, [this](std::int32_t x, std::int32_t y) {
        const std::uint32_t p = pixel(x, y);
        return std::uint32_t{scaled(p, brightness_)} | (std::uint32_t{scaled(p >> 8, brightness_)} << 8) |
               (std::uint32_t{scaled(p >> 16, brightness_)} << 16);
    });
}

bool HeadlessDisplay::writeBmp(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = bmpBytes();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
