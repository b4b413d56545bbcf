#pragma once

#include "Picture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct Animation {
    std::string name;
    float delay = 0.1f;
    std::vector<Picture> frames; // all of one size
};

// Metrics of a generated bitmap font, so screen files can place text the way the game measures it.
struct FontMetrics {
    std::string name;
    int height = 0;
    std::array<int, 256> widths{};
    std::array<int, 256> x{};
    std::array<int, 256> y{};
    Picture atlas;
    int measure(std::string_view text) const;
    int widest() const;
    // Draws as the game does: glyph after glyph, transparent where the atlas holds the key.
    void draw(Picture& target, int left, int top, std::string_view text) const;
};

// The game's install folder: writes each file into the folder for its kind and remembers what was
// written, for the preload list and the review sheet.
class DataSet {
public:
    explicit DataSet(std::filesystem::path root);

    void writeText(std::string_view folder, std::string_view file, std::string_view text);
    void writeBytes(std::string_view folder, std::string_view file, const std::vector<uint8_t>& bytes);
    void writePicture(std::string_view file, const Picture& picture);
    // images/<name>.bmp with the frames in rows, data/<name>.anm describing them.
    void addAnimation(Animation animation);
    void addFont(FontMetrics metrics) { fonts_.push_back(std::move(metrics)); }

    const std::vector<Animation>& animations() const { return animations_; }
    const FontMetrics& font(std::string_view name) const;
    const Animation& animation(std::string_view name) const;
    const std::vector<std::string>& files() const { return files_; }

private:
    std::filesystem::path root_;
    std::vector<Animation> animations_;
    std::vector<FontMetrics> fonts_;
    std::vector<std::string> files_;
};

} // namespace assetgen
