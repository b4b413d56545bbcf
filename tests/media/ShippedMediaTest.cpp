#include "io/FileSystem.h"
#include "media/AnimationData.h"
#include "media/AnimationPlayer.h"
#include "media/FontData.h"
#include "media/FontHandle.h"
#include "support/MediaFixture.h"
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const dataFolders[] = {"config", "data", "sound", "images"};

// The bare names of the game's files with the extension, from all data folders.
std::vector<std::string> shippedNames(const std::string& extension) {
    std::vector<std::string> names;
    for (const char* folder : dataFolders) {
        const std::filesystem::path path = std::filesystem::path(GRIDBLOOM_GAME_DIR) / folder;
        if (!std::filesystem::is_directory(path)) {
            continue;
        }
        for (const auto& file : std::filesystem::directory_iterator(path)) {
            if (file.path().extension() == extension) {
                names.push_back(file.path().stem().string());
            }
        }
    }
    return names;
}

// Every animation and font the game ships, read through the game's own loaders with the
// game's search folders: each must load completely. (The log is not checked: a file found in a
// later search folder logs "Cant open file" for each earlier one.)
class ShippedMediaTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        for (const char* folder : dataFolders) {
            FileSystem::instance().addSearchDirectory(std::string(GRIDBLOOM_GAME_DIR) + "/" + folder + "/");
        }
    }
};

TEST_F(ShippedMediaTest, EveryAnimationHasFramesAndPictures) {
    const std::vector<std::string> names = shippedNames(".anm");
    if (names.empty()) {
        GTEST_SKIP() << "no generated data in " << GRIDBLOOM_GAME_DIR;
    }
    for (const std::string& name : names) {
        AnimationPlayer player(name);
        const AnimationData& animation = *player.resource();
        EXPECT_GT(animation.picture().frameCount(), 0u) << name;
        EXPECT_GT(animation.delay(), 0.0f) << name;
        for (std::size_t i = 0; i < animation.picture().frameCount(); ++i) {
            EXPECT_NE(animation.picture().frameSurface(i), nullptr) << name << " frame " << i;
        }
    }
}

TEST_F(ShippedMediaTest, EveryFontHasAHeightAndItsGlyphPictures) {
    const std::vector<std::string> names = shippedNames(".fnt");
    if (names.empty()) {
        GTEST_SKIP() << "no generated data in " << GRIDBLOOM_GAME_DIR;
    }
    for (const std::string& name : names) {
        FontHandle font(name);
        const FontData& data = *font.resource();
        EXPECT_GT(font.height(), 0) << name;
        int drawable = 0;
        for (std::size_t code = 0; code < FontData::glyphCount; ++code) {
            const auto c = static_cast<std::uint8_t>(code);
            if (data.glyph(c).width > 0) {
                EXPECT_NE(data.glyphSurface(c), nullptr) << name << " glyph " << code;
                ++drawable;
            }
        }
        EXPECT_GT(drawable, 0) << name;
        EXPECT_GT(font.measure("0123456789"), 0) << name;
    }
}

} // namespace
