#include "ContactSheet.h"
#include "DataSet.h"
#include "FontLibrary.h"
#include "FontMaker.h"
#include "IconArt.h"
#include "Mockup.h"
#include "MusicComposer.h"
#include "ScreenArt.h"
#include "ScreenFiles.h"
#include "SoundEffects.h"
#include "TileArt.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace {

constexpr const char* usage = "usage: %s GAME_DIR --hiscore-host HOST --hiscore-port PORT --hiscore-path "
                              "PATH --hiscore-https TRUE|FALSE\n"
                              "       [--icons FOLDER] [--sheet FILE.bmp] [--mockups FOLDER]\n";

// Every option takes one value; false for an unknown option or a missing value.
bool readOptions(int argc, char** argv, std::map<std::string, std::string>& options) {
    for (int i = 2; i < argc; i += 2) {
        const auto option = options.find(argv[i]);
        if (option == options.end() || i + 1 == argc) {
            return false;
        }
        option->second = argv[i + 1];
    }
    return true;
}

} // namespace

// assetgen GAME_DIR --hiscore-host ... [--icons FOLDER] [--sheet FILE.bmp] [--mockups FOLDER]:
// writes the complete data set into GAME_DIR's four folders, its "HiScoreSync.xml" naming the
// hiscore server given (the build's setting, so there is no default here); the desktop's icons
// into FOLDER, apart from the game's data; for review also a picture of every animation and
// mock-ups of the screens.
int main(int argc, char** argv) {
    std::map<std::string, std::string> options = {
        {"--hiscore-host", ""}, {"--hiscore-port", ""}, {"--hiscore-path", ""}, {"--hiscore-https", ""},
        {"--icons", ""},        {"--sheet", ""},        {"--mockups", ""},
    };
    if (argc < 2 || !readOptions(argc, argv, options) || options["--hiscore-host"].empty() ||
        options["--hiscore-port"].empty() || options["--hiscore-path"].empty() ||
        options["--hiscore-https"].empty()) {
        std::fprintf(stderr, usage, argv[0]);
        return 2;
    }
    const assetgen::HiScoreServer server = {options["--hiscore-host"], options["--hiscore-port"],
                                            options["--hiscore-path"], options["--hiscore-https"]};
    const std::string& icons = options["--icons"];
    const std::string& sheet = options["--sheet"];
    const std::string& mockups = options["--mockups"];
    try {
        assetgen::DataSet data(argv[1]);
        {
            assetgen::FontLibrary fonts;
            assetgen::FontMaker(data, fonts).generate();
            assetgen::TileArt(data).generate();
            assetgen::ScreenArt(data, fonts).generate();
        }
        assetgen::IconArt(data).generate();
        if (!icons.empty()) {
            assetgen::IconArt::writeThemeIcons(icons);
        }
        assetgen::ScreenFiles(data, server).generate();
        assetgen::SoundEffects(data).generate();
        assetgen::MusicComposer(data).generate();
        if (!sheet.empty()) {
            assetgen::ContactSheet(data).write(sheet);
        }
        if (!mockups.empty()) {
            assetgen::Mockup(data).write(mockups);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
