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
#include <string>

// assetgen GAME_DIR [--icons FOLDER] [--sheet FILE.bmp] [--mockups FOLDER]: writes the complete
// data set into GAME_DIR's four folders; the desktop's icons into FOLDER, apart from the game's
// data; for review also a picture of every animation and mock-ups of the screens.
int main(int argc, char** argv) {
    std::string icons;
    std::string sheet;
    std::string mockups;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        (option == "--icons" ? icons : option == "--mockups" ? mockups : sheet) = argv[i + 1];
    }
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s GAME_DIR [--icons FOLDER] [--sheet FILE.bmp] [--mockups FOLDER]\n",
                     argv[0]);
        return 2;
    }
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
        assetgen::ScreenFiles(data).generate();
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
