#pragma once
#include "DataElement.h"
#include "base/Colour.h"
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "application/Services.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ScratchFolder.h"

// The colour key: pixels of this colour are never drawn.
bool isKey(const Colour& colour);
// Brightness as the eye weighs the three primaries, 0 .. 255.
int luminance(const Colour& colour);

// The generated game data as the game sees it: a fresh set of services whose file system searches
// the install folder's four data folders in the game's order and whose renderer (the software one
// over a headless display) makes the surfaces. The log goes to a scratch folder. Tests skip when
// no data has been generated.
class GameDataFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::filesystem::path gameDir() { return GRIDBLOOM_GAME_DIR; }
    static bool exists(const std::string& folder, const std::string& file);
    // Bare names (without extension) of the files with this extension in one data folder.
    static std::vector<std::string> namesIn(const std::string& folder, const std::string& extension);

    std::unique_ptr<DataElement> document(const std::string& fileName) const;

    // What the screen files and layouts name, gathered from every attribute that refers to one.
    struct References {
        std::set<std::string> animations;
        std::set<std::string> fonts;
        std::set<std::string> sounds;
        // Captions by the fonts they are drawn with, and the hints with the tool-tip font.
        std::map<std::string, std::set<std::string>> textsByFont;
    };
    References references() const;

private:
    std::unique_ptr<ScratchFolder> scratch_;
    std::filesystem::path previousFolder_;
    HeadlessPlatform headless_;
    std::unique_ptr<Services> services_;
};
