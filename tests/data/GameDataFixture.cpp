/*
 * Gives each test its own working folder, services and search folders, and gathers the names that
 * the game's XML files refer to. SetUp builds these in an order that TearDown undoes backwards.
 * references() loads each screen file and layout, and collect() walks the tree recursively,
 * sorting attribute values into sets by their key.
 */
#include "GameDataFixture.h"
#include "io/FileSystem.h"
#include <algorithm>

namespace {

const char* const searchFolders[] = {"config", "data", "sound", "images"};

// A template because References is a protected type of the fixture, which a free function cannot
// name but can deduce.
template <typename References> void collect(const DataElement& element, References& refs) {
    for (const auto& [key, value] : element.attributes()) {
        // A "name" counts as an animation only on an Animation element; elsewhere it is ignored.
        if (key == "animation" || key == "background" || key == "normal_anim" || key == "over_anim" ||
            key == "pressed_anim" || (element.name() == "Animation" && key == "name")) {
            refs.animations.insert(value);
        } else if (key.ends_with(".font") || key == "font_normal" || key == "font_over" ||
                   key == "list.font.selected" || key == "list.font.emailcountry" ||
                   key == "list.font.emailcountry.gray") {
            refs.fonts.insert(value);
        } else if (key == "sound" || key == "music") {
            refs.sounds.insert(value);
        } else if (key == "hint") {
            // A hint names no font beside it, so it is filed under the tool-tip font.
            refs.textsByFont["hint"].insert(value);
        }
    }
    // The caption is filed under both fonts, since either may draw it. A missing attribute reads
    // as empty and files it under an empty name.
    if (element.name() == "TextButton") {
        for (const char* font : {"font_normal", "font_over"}) {
            refs.textsByFont[element.attribute(font)].insert(element.attribute("text"));
        }
    }
    for (const auto& child : element.children()) {
        collect(*child, refs);
    }
}

} // namespace

bool isKey(const Colour& colour) {
    return colour.red == 255 && colour.green == 0 && colour.blue == 255;
}

int luminance(const Colour& colour) {
    // The weights add up to 1000, so white gives 255; pure green gives 149, as the division rounds
    // down.
    return (299 * colour.red + 587 * colour.green + 114 * colour.blue) / 1000;
}

void GameDataFixture::SetUp() {
    // Skipping returns before scratch_ is set, which is how TearDown knows that there is nothing
    // to undo.
    if (!std::filesystem::is_directory(gameDir() / "config")) {
        GTEST_SKIP() << "no generated data in " << gameDir();
    }
    scratch_ = std::make_unique<ScratchFolder>("gridbloom-data");
    previousFolder_ = std::filesystem::current_path();
    // Must come before the services are made, so that their log lands in the scratch folder.
    std::filesystem::current_path(scratch_->path());
    services_ = std::make_unique<Services>(headless_.platform);
    for (const char* folder : searchFolders) {
        FileSystem::instance().addSearchDirectory((gameDir() / folder).string() + "/");
    }
    services_->startRenderer();
}

void GameDataFixture::TearDown() {
    if (!scratch_) {
        return;
    }
    // The services end while their folder is still current, and the process leaves the folder
    // before its owner is released.
    services_.reset();
    std::filesystem::current_path(previousFolder_);
    scratch_.reset();
}

bool GameDataFixture::exists(const std::string& folder, const std::string& file) {
    return std::filesystem::is_regular_file(gameDir() / folder / file);
}

std::vector<std::string> GameDataFixture::namesIn(const std::string& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(gameDir() / folder)) {
        if (entry.path().extension() == extension) {
            names.push_back(entry.path().stem().string());
        }
    }
    // A directory is listed in no fixed order; sorting keeps runs and their messages repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<DataElement> GameDataFixture::document(const std::string& fileName) const {
    return loadDocument(fileName);
}

GameDataFixture::References GameDataFixture::references() const {
    References refs;
    for (const std::string& name : namesIn("config", ".xml")) {
        // A file that does not parse is passed over here.
        if (auto root = loadDocument(name + ".xml")) {
            collect(*root, refs);
        }
    }
    for (const std::string& name : namesIn("data", ".lay")) {
        if (auto root = loadDocument(name + ".lay")) {
            collect(*root, refs);
        }
    }
    return refs;
}
