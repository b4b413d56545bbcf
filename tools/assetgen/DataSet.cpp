/*
 * Writes the generated assets below one root folder and keeps in memory what later steps look up.
 * Text and pictures both end in writeBytes, which writes the file and then records its relative
 * path, so files() follows the order of writing. Animations and fonts are also kept as objects,
 * and asking for one by name throws until the matching add call has run, so they must be generated
 * before anything measures or draws with them.
 */
#include "DataSet.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace assetgen {

// The cast to unsigned char matters: a byte such as the menu bullet, 0x95, is negative where char
// is signed and would index before the array. Bytes without a glyph add 0.
int FontMetrics::measure(std::string_view text) const {
    int w = 0;
    for (char c : text) {
        w += widths[static_cast<unsigned char>(c)];
    }
    return w;
}

int FontMetrics::widest() const {
    return *std::max_element(widths.begin(), widths.end());
}

void FontMetrics::draw(Picture& target, int left, int top, std::string_view text) const {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A byte without a glyph is skipped and does not move the pen, which keeps the drawn
        // length equal to measure().
        if (widths[c] == 0) {
            continue;
        }
        target.blitKeyed(atlas.crop(x[c], y[c], widths[c], height), left, top);
        left += widths[c];
    }
}

DataSet::DataSet(std::filesystem::path root) : root_(std::move(root)) {
    for (const char* folder : {"config", "data", "sound", "images"}) {
        std::filesystem::create_directories(root_ / folder);
    }
}

void DataSet::writeText(std::string_view folder, std::string_view file, std::string_view text) {
    writeBytes(folder, file, std::vector<uint8_t>(text.begin(), text.end()));
}

void DataSet::writeBytes(std::string_view folder, std::string_view file, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = root_ / folder / file;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed, so this one test also covers a missing folder,
    // and the file is listed only once the test has passed.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    files_.push_back(std::string(folder) + "/" + std::string(file));
}

void DataSet::writePicture(std::string_view file, const Picture& picture) {
    writeBytes("images", file, picture.bmp());
}

// Needs at least one frame, because the size of the first one stands for all and sets the grid.
void DataSet::addAnimation(Animation animation) {
    const int w = animation.frames.front().width();
    const int h = animation.frames.front().height();
    const int count = static_cast<int>(animation.frames.size());
    // As many frames per row as fit in 1024 pixels, but at least one and no more than there are.
    // Twelve frames 200 wide give 5 columns and (12 + 4) / 5 = 3 rows, the last holding two
    // frames.
    const int columns = std::clamp(1024 / w, 1, count);
    const int rows = (count + columns - 1) / columns;
    Picture sheet(columns * w, rows * h);
    std::string anm = "<AnimationData image=\"" + animation.name + ".bmp\" delay=\"" +
                      std::to_string(animation.delay) + "\" dims=\"" + std::to_string(w) + " " +
                      std::to_string(h) + "\">\n";
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * w;
        const int y = (i / columns) * h;
        sheet.blit(animation.frames[static_cast<size_t>(i)], x, y);
        anm += "<Frame p=\"" + std::to_string(x) + " " + std::to_string(y) + "\"/>\n";
    }
    anm += "</AnimationData>\n";
    writePicture(animation.name + ".bmp", sheet);
    writeText("data", animation.name + ".anm", anm);
    // Moved last, since the name is still needed for both files above.
    animations_.push_back(std::move(animation));
}

// The reference points into a vector, so a later addAnimation may invalidate it.
const Animation& DataSet::animation(std::string_view name) const {
    for (const Animation& a : animations_) {
        if (a.name == name) {
            return a;
        }
    }
    throw std::runtime_error("animation not generated: " + std::string(name));
}

const FontMetrics& DataSet::font(std::string_view name) const {
    for (const FontMetrics& f : fonts_) {
        if (f.name == name) {
            return f;
        }
    }
    throw std::runtime_error("font not generated yet: " + std::string(name));
}

} // namespace assetgen
