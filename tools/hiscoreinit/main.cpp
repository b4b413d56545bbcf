#include "hiscores/HiScoreSync.h"
#include <cstdio>

// hiscoreinit CONFIG_DIR: writes the blank hiscore tables the game is installed with, through the
// game's own saving code, so their checksum is the one the game expects.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONFIG_DIR\n", argv[0]);
        return 2;
    }
    HiScoreSync::writeInstalledFiles(argv[1]);
    return 0;
}
