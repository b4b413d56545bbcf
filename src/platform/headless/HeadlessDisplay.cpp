#include "platform/headless/HeadlessDisplay.h"
#include <algorithm>
#include <fstream>

namespace {
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

char scaled(std::uint32_t channel, int brightness) {
    return static_cast<char>((channel & 0xFF) * static_cast<std::uint32_t>(brightness) / 255);
}
} // namespace

HeadlessDisplay::HeadlessDisplay() : frame_(static_cast<std::size_t>(width) * height, 0) {}

bool HeadlessDisplay::present(const std::uint32_t* pixels, int pitch) {
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + static_cast<std::size_t>(y) * pitch, width,
                    frame_.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    ++presentCount_;
    return true;
}

bool HeadlessDisplay::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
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
    constexpr std::uint32_t headerSize = 54;
    constexpr std::uint32_t rowBytes = width * 3;
    constexpr std::uint32_t pixelBytes = rowBytes * height;
    std::string out;
    out.reserve(headerSize + pixelBytes);
    out += "BM";
    putLittleEndian(out, headerSize + pixelBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, headerSize, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, width, 4);
    putLittleEndian(out, height, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 24, 2);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, pixelBytes, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 2835, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            out.push_back(scaled(p, brightness_));
            out.push_back(scaled(p >> 8, brightness_));
            out.push_back(scaled(p >> 16, brightness_));
        }
    }
    return out;
}

bool HeadlessDisplay::writeBmp(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = bmpBytes();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}
