// Writes the seed files of the fuzz targets into the folder given, one subfolder per target, so
// that each run starts from real inputs: the files made by other tools that the tests decode (odd
// RIFF chunks, formats the mixer refuses, a chained Ogg file, BMP colour masks), animations and
// fonts whose rectangles reach far outside their picture, the game's shipped data, real
// exchanges with the server's own code, the player's files as the game writes them and the
// server's options; and beside each text format's folder its dictionary.
#include "Seed.h"
#include "application/Services.h"
#include "audio/OggWriter.h"
#include "audio/WaveFile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/BmpFixture.h"
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

std::vector<Seed> mediaSeeds() {
    BmpSpec v5 = gradient(7, 3, 32);
    v5.headerSize = 124;
    v5.compression = BmpSpec::BitFields;
    return {
        {"fuzz_wav", "odd-list-8bit.wav", WaveFile::withOddListChunk(8)},
        {"fuzz_wav", "odd-list-16bit.wav", WaveFile::withOddListChunk(16)},
        {"fuzz_wav", "mu-law.wav", WaveFile::muLaw()},
        {"fuzz_wav", "float.wav", WaveFile::floatingPoint()},
        {"fuzz_wav", "extensible-pcm.wav",
         WaveFile()
             .header()
             .extensibleFormat(WaveFile::PcmTag, 22050, 2, 4, 16)
             .data(WaveFile::constantFrames(64, 900))
             .bytes()},
        {"fuzz_ogg", "two-links.ogg", twoLinkOgg()},
        {"fuzz_bmp", "bitfields-swapped.bmp", makeBmp(swappedMasks(5, 3))},
        {"fuzz_bmp", "v5-bitfields.bmp", makeBmp(v5)},
        // Rectangles reaching far outside the target's 4 x 2 picture, as animation and as font.
        {"fuzz_media_files", "far-frames.anm",
         "<AnimationData image=\"p.bmp\" delay=\"0.1\" dims=\"4096 4096\">\n<Frame p=\"-4000 -4000\"/>\n"
         "<Frame p=\"2 1\"/>\n<Frame p=\"100000 5\"/>\n<Frame p=\"-2147483648 2147483647\"/>\n"
         "</AnimationData>\n"},
        {"fuzz_media_files", "huge-glyphs.fnt",
         "<FontData font.height=\"4096\" font.image=\"p.bmp\">\n<Symbol c=\"a\" p=\"-10 -10\" w=\"4096\"/>\n"
         "<Symbol c=\"b\" p=\"3 1\" w=\"2147483647\"/>\n<Symbol c=\"c\" p=\"9999 9999\" w=\"1\"/>\n"
         "</FontData>\n"},
    };
}

namespace {

// A word as a dictionary line holds it: quotes, backslashes and anything unprintable as \xNN.
std::string escaped(const std::string& word) {
    std::string line;
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            line += hex;
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The game's own code writes the player's files and takes part in the exchanges.
    HeadlessPlatform headless;
    const Services services(headless.platform);
    std::vector<Seed> all;
    for (std::vector<Seed> (*make)() :
         {mediaSeeds, shippedSeeds, exchangeSeeds, playerFileSeeds, serverOptionSeeds}) {
        std::vector<Seed> made = make();
        all.insert(all.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
    // Every XML document among them seeds the XML reader too.
    const std::size_t count = all.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string extension = std::filesystem::path(all[i].name).extension().string();
        const bool xml =
            extension == ".xml" || extension == ".lay" || extension == ".anm" || extension == ".fnt";
        if (xml && all[i].target != "fuzz_xml_reader") {
            all.push_back({"fuzz_xml_reader", all[i].target + "-" + all[i].name, all[i].bytes});
        }
    }
    for (const Seed& seed : all) {
        std::filesystem::create_directories(folder / seed.target);
        std::ofstream file(folder / seed.target / seed.name, std::ios::binary | std::ios::trunc);
        file.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!file) {
            std::fprintf(stderr, "cannot write %s/%s\n", seed.target.c_str(), seed.name.c_str());
            return 1;
        }
    }
    for (const Dictionary& dictionary : dictionaries()) {
        std::ofstream file(folder / (dictionary.target + ".dict"), std::ios::binary | std::ios::trunc);
        for (const std::string& word : dictionary.words) {
            file << '"' << escaped(word) << "\"\n";
        }
        if (!file) {
            std::fprintf(stderr, "cannot write %s.dict\n", dictionary.target.c_str());
            return 1;
        }
    }
    return 0;
}
