// Arbitrary bytes as an animation file and as a font file, loaded through the registries and
// used the way screens use them: frames at odd times, text measured and drawn in every
// alignment. The picture both may name is a small fixed BMP; anything else is missing.
#include "2d/Renderer.h"
#include "io/FileSystem.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path& folder() {
    static const ScratchFolder scratch("gridbloom-fuzz-media");
    return scratch.path();
}

void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream file(folder() / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 4 x 2, 24-bit picture with one magenta pixel.
void writePicture() {
    const unsigned char bmp[] = {
        'B', 'M', 78,  0, 0,   0,  0,  0,  0,  0,  54, 0,  0,  0,  40, 0, 0, 0, 4, 0, 0, 0, 2, 0,   0,   0,
        1,   0,   24,  0, 0,   0,  0,  0,  24, 0,  0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,
        0,   0,   255, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90, 1,  2, 3, 4, 5, 6, 7, 8, 9, 100, 110, 120};
    writeFile("p.bmp", std::string_view(reinterpret_cast<const char*>(bmp), sizeof bmp));
}

// The game's services on the headless platform with the software renderer, as the tests draw: the
// pictures need one to load.
bool setUp() {
    static HeadlessServices services;
    FileSystem::instance().addSearchDirectory(folder().string() + "/");
    writePicture();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = setUp();
    (void)ready;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeFile("f.anm", bytes);
    writeFile("f.fnt", bytes);

    AnimationPlayer player("f");
    const float inf = std::numeric_limits<float>::infinity();
    for (const float time : {0.0f, 0.05f, -0.05f, 1e30f, -1e30f, inf, -inf}) {
        player.setTime(time);
        player.draw();
    }

    FontHandle font("f");
    font.measure(bytes);
    font.drawText(0, 0, bytes);
    for (std::int32_t flags = 0; flags < 32; ++flags) {
        font.drawText(Rect{-5, 470, 30, 7}, bytes.substr(0, 16), flags);
    }
    Renderer::instance().clear();
    return 0;
}
