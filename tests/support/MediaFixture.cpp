#include "support/MediaFixture.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "media/AnimationData.h"
#include "media/FontData.h"
#include "media/ResourceRegistry.h"
#include "platform/headless/HeadlessDisplay.h"
#include <fstream>
#include <vector>

namespace {

void putLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

void MediaFixture::SetUp() {
    scratch_ = std::make_unique<ScratchFolder>("gridbloom-media");
    folder_ = scratch_->path();
    // The log of each test goes to its own folder and starts afresh.
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    Logger::shutdown();
    FileSystem::destroy();
    FileSystem::instance().addSearchDirectory(folder_.string() + "/");
    display_ = std::make_unique<HeadlessDisplay>();
    auto renderer = std::make_unique<DDRenderer2D>(*display_);
    renderer_ = renderer.get();
    Renderer::install(std::move(renderer));
}

void MediaFixture::TearDown() {
    // Every test releases what it loaded; an entry left behind would leak into the next test.
    EXPECT_EQ(ResourceRegistry<AnimationData>::instance().size(), 0u);
    EXPECT_EQ(ResourceRegistry<FontData>::instance().size(), 0u);
    Renderer::destroy();
    renderer_ = nullptr;
    display_.reset();
    FileSystem::destroy();
    Logger::shutdown();
    std::filesystem::current_path(previousFolder_);
    scratch_.reset();
}

void MediaFixture::writeFile(const std::string& name, std::string_view text) const {
    std::ofstream file(folder_ / name, std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void MediaFixture::removeFile(const std::string& name) const {
    std::filesystem::remove(folder_ / name);
}

void MediaFixture::writeBitmap(const std::string& name, std::int32_t width, std::int32_t height,
                               const std::function<Colour(std::int32_t, std::int32_t)>& colourAt) const {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<char> bytes{'B', 'M'};
    putLittleEndian(bytes, 54 + pixelBytes, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 54, 4);
    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(width), 4);
    putLittleEndian(bytes, static_cast<std::uint32_t>(height), 4);
    putLittleEndian(bytes, 1, 2);
    putLittleEndian(bytes, 24, 2);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, pixelBytes, 4);
    for (int i = 0; i < 4; ++i) {
        putLittleEndian(bytes, 0, 4);
    }
    for (std::int32_t y = height - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const Colour colour = colourAt(x, y);
            bytes.push_back(static_cast<char>(colour.blue));
            bytes.push_back(static_cast<char>(colour.green));
            bytes.push_back(static_cast<char>(colour.red));
        }
        bytes.resize(bytes.size() + (rowBytes - static_cast<std::uint32_t>(width) * 3), 0);
    }
    writeFile(name, std::string_view(bytes.data(), bytes.size()));
}

Colour MediaFixture::pixel(std::int32_t x, std::int32_t y) const {
    const std::uint32_t value = renderer_->backBufferPixel(x, y);
    return Colour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value)};
}

bool MediaFixture::screenIsBlack() const {
    const std::uint32_t* pixels = renderer_->backBuffer();
    for (std::int32_t i = 0; i < Renderer::screenWidth * Renderer::screenHeight; ++i) {
        if ((pixels[i] & 0xFFFFFF) != 0) {
            return false;
        }
    }
    return true;
}

void PrintTo(const Colour& colour, std::ostream* out) {
    *out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}
