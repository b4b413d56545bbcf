/*
 * Gives each test a temporary folder on disk, fresh services that search it for files, and a
 * renderer whose back buffer can be read. SetUp() builds these in order of need and TearDown()
 * undoes them in reverse, after checking that no animation or font is still registered. Bitmaps
 * are written and pixels read back as Colour, so a test can compare the two directly.
 */
#include "support/MediaFixture.h"
#include "base/BmpWriter.h"
#include "io/FileSystem.h"
#include "media/AnimationData.h"
#include "media/FontData.h"
#include "media/ResourceRegistry.h"
#include <fstream>
#include <vector>

void MediaFixture::SetUp() {
    scratch_ = std::make_unique<ScratchFolder>("gridbloom-media");
    folder_ = scratch_->path();
    // The log of each test goes to its own folder and starts afresh.
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    services_ = std::make_unique<Services>(headless_.platform);
    FileSystem::instance().addSearchDirectory(folder_.string() + "/");
    renderer_ = &static_cast<DDRenderer2D&>(services_->startRenderer());
}

void MediaFixture::TearDown() {
    // Every test releases what it loaded; an entry left behind would leak into the next test.
    EXPECT_EQ(ResourceRegistry<AnimationData>::instance().size(), 0u);
    EXPECT_EQ(ResourceRegistry<FontData>::instance().size(), 0u);
    renderer_ = nullptr;
    services_.reset();
    // The process leaves the folder before scratch_ goes, since Windows does not remove a folder
    // that is in use as a current one.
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
    writeFile(name, bmpwriter::file(width, height, [&](std::int32_t x, std::int32_t y) {
                  const Colour colour = colourAt(x, y);
                  // Packed as 0xRRGGBB, the layout pixel() takes apart: (255, 128, 0) becomes
                  // 0xFF8000.
                  return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
              }));
}

Colour MediaFixture::pixel(std::int32_t x, std::int32_t y) const {
    const std::uint32_t value = renderer_->backBufferPixel(x, y);
    return Colour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                  static_cast<std::uint8_t>(value)};
}

bool MediaFixture::screenIsBlack() const {
    const std::uint32_t* pixels = renderer_->backBuffer();
    for (std::int32_t i = 0; i < Renderer::screenWidth * Renderer::screenHeight; ++i) {
        // The top byte is ignored, so 0xFF000000 still counts as black.
        if ((pixels[i] & 0xFFFFFF) != 0) {
            return false;
        }
    }
    return true;
}

// The channels are widened to int to print as numbers; a byte would be streamed as a character.
void PrintTo(const Colour& colour, std::ostream* out) {
    *out << "(" << int{colour.red} << ", " << int{colour.green} << ", " << int{colour.blue} << ")";
}
