/*
 * Writes the picture files a tile test loads and lets them be found: while an object lives, the
 * process works in its scratch folder, which is also registered with the file system.
 * writeAnimation names tiles.bmp as its picture and writeTiles makes that bitmap, so a test that
 * looks at pixels needs both calls, while one that only follows times can leave the bitmap out.
 */
#include "TileDataFolder.h"
#include "io/FileSystem.h"
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Lowest byte first, as BMP headers need: 3126 (0xC36) in 4 bytes becomes 36 0C 00 00.
void putLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

TileDataFolder::TileDataFolder(const std::string& testName)
    : scratch_("gridbloom-tiles-" + testName), folder_(scratch_.path()),
      previous_(std::filesystem::current_path()) {
    // The test's log goes into its own folder too.
    std::filesystem::current_path(folder_);
    services_ = std::make_unique<HeadlessServices>();
    FileSystem::instance().addSearchDirectory(folder_.string() + "/");
}

TileDataFolder::~TileDataFolder() {
    // The services end while their folder is still current, and the process leaves it before
    // scratch_ is destroyed after this body.
    services_.reset();
    std::filesystem::current_path(previous_);
}

void TileDataFolder::writeAnimation(const std::string& name, const char* delay,
                                    const std::string& frameLefts) const {
    std::ofstream file(folder_ / (name + ".anm"));
    // The reader needs whitespace after every ">" that markup follows.
    file << "<AnimationData image=\"tiles.bmp\" delay=\"" << delay << "\" dims=\"32 32\">\n";
    std::istringstream lefts(frameLefts);
    // Stops at the end of the text or at the first non-integer; an empty text gives no frames.
    for (int left = 0; lefts >> left;) {
        file << "<Frame p=\"" << left << " 0\"/>\n";
    }
    file << "</AnimationData>\n";
}

void TileDataFolder::writeTiles(const std::vector<std::array<std::uint8_t, 3>>& colours) const {
    const auto width = static_cast<std::uint32_t>(32 * colours.size());
    constexpr std::uint32_t height = 32;
    // Rows of whole blocks need no padding.
    const std::uint32_t pixelBytes = width * 3 * height;
    std::vector<char> bytes{'B', 'M'};
    // The two headers take 14 + 40 = 54 bytes; two blocks make 64 * 3 * 32 = 6144 pixel bytes and
    // a file of 6198.
    putLittleEndian(bytes, 54 + pixelBytes, 4);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, 54, 4);
    putLittleEndian(bytes, 40, 4);
    putLittleEndian(bytes, width, 4);
    putLittleEndian(bytes, height, 4);
    putLittleEndian(bytes, 1, 2);
    putLittleEndian(bytes, 24, 2);
    putLittleEndian(bytes, 0, 4);
    putLittleEndian(bytes, pixelBytes, 4);
    for (int i = 0; i < 4; ++i) {
        putLittleEndian(bytes, 0, 4);
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::array<std::uint8_t, 3>& colour = colours[x / 32];
            // BMP pixels are stored blue, green, red, the reverse of the colour's order.
            bytes.push_back(static_cast<char>(colour[2]));
            bytes.push_back(static_cast<char>(colour[1]));
            bytes.push_back(static_cast<char>(colour[0]));
        }
    }
    std::ofstream file(folder_ / "tiles.bmp", std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
