// The smoke run of the real game: the SDL platform and the application built as main.cpp builds
// them, on SDL's memory-only video and audio drivers, in a private copy of the game's folder,
// played from the loading screen through the menu into a game and out through its exit
// question. Exits 0 when every step came in time, the game ended itself and its log holds no
// error, the level was kept for later and the settings saved. With "hangup", the game is ended
// in play by SIGHUP instead, as when the terminal it was started from is closed.
// Usage: gridbloom-smoke GAME_FOLDER [hangup] (the folder holding config/, data/, sound/, images/).
#include "SmokeApplication.h"
#include "platform/Platform.h"
#ifdef _WIN32
#include "platform/win32/Win32Platform.h"
#else
#include "platform/sdl/SdlPlatform.h"
#endif
#include "support/Environment.h"
#include "support/ScratchFolder.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int errorLines(const std::string& log) {
    std::istringstream lines(log);
    int errors = 0;
    for (std::string line; std::getline(lines, line);) {
        errors += line.starts_with("Error:") ? 1 : 0;
    }
    return errors;
}

struct Outcome {
    int status = -1;
    // The game ended itself the way it was asked to.
    bool ended = false;
    std::string failure;
    std::string timeline;
    double seconds = 0.0;
};

Outcome play(SmokeApplication::Ending ending) {
    const auto started = std::chrono::steady_clock::now();
    Outcome outcome;
#ifdef _WIN32
    Platform platform = makeWin32Platform();
#else
    Platform platform = makeSdlPlatform();
#endif
    // The data of the copy in the current folder; the player's files and the log beside it.
    platform.folders = GameFolders{{"."}, "./player", "./player", "."};
    {
        SmokeApplication application(platform, ending);
        outcome.status = application.run();
        outcome.ended = ending == SmokeApplication::Ending::hangUp ? application.endedAfterTheHangUp()
                                                                   : application.quitFromTheQuestion();
        outcome.failure = application.failure();
        outcome.timeline = application.timeline();
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    const bool hangUp = argc == 3 && std::string(argv[2]) == "hangup";
    if (argc != 2 && !hangUp) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER [hangup]\n", argv[0]);
        return 2;
    }
    // SDL's memory-only drivers: the game accepts them when they are asked for by name.
    environment::set("SDL_VIDEODRIVER", "dummy");
    environment::set("SDL_AUDIODRIVER", "dummy");
    const std::filesystem::path game = std::filesystem::absolute(argv[1]);
    const ScratchFolder folder("gridbloom-smoke");
    for (const char* data : {"config", "data", "sound", "images"}) {
        std::filesystem::copy(game / data, folder.path() / data, std::filesystem::copy_options::recursive);
    }
    // The instance lock goes into the copy, apart from a game the player runs or another smoke run.
    environment::set("XDG_RUNTIME_DIR", folder.path().string());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());

    const Outcome outcome =
        play(hangUp ? SmokeApplication::Ending::hangUp : SmokeApplication::Ending::question);

    const std::string log = readFile("gamelog.log");
    const int errors = errorLines(log);
    // Left unsolved, the level is kept for later; the settings are saved by every orderly end.
    std::string unsaved;
    for (const char* file : {"player/savedlevel_easy.xml", "player/Preferences.xml"}) {
        if (!std::filesystem::is_regular_file(file)) {
            unsaved += (unsaved.empty() ? "" : ", ") + std::string(file);
        }
    }
    std::filesystem::current_path(previous);
    std::cout << "smoke: " << outcome.timeline << "; ended after " << outcome.seconds << " s with status "
              << outcome.status << ", " << errors << " error lines in gamelog.log\n";
    const bool tallied = log.find("Errors:0 ") != std::string::npos;
    const bool passed = outcome.ended && outcome.status == 0 && errors == 0 && tallied && unsaved.empty();
    if (!passed) {
        std::cout << "smoke: FAILED: "
                  << (!outcome.failure.empty() ? outcome.failure
                      : !outcome.ended         ? (hangUp ? "the game did not end after SIGHUP"
                                                         : "the game did not end from its exit question")
                      : errors > 0             ? "errors in the log"
                      : !unsaved.empty()       ? "not saved: " + unsaved
                                               : "the log has no tally of 0 errors")
                  << "\n--- gamelog.log\n"
                  << log << "---\n";
        return 1;
    }
    std::cout << (hangUp ? "smoke: passed: menu, game, SIGHUP, level kept, settings saved\n"
                         : "smoke: passed: menu, game, exit question, quit\n");
    return 0;
}
