/*
 * Brings the game up, runs its frames and takes it down. The constructor goes in stages: the
 * window shell, the data folder, sound, the file system's folders, the renderer and last the game.
 * A failed shell or missing data ends it early with game_ null, so the handlers for closing,
 * focus, minimising and the pointer check for that, while tick() needs a game. Each frame updates
 * the game with the step measured at the end of the frame before.
 */
#include "application/MainApplication.h"
#include "2d/Renderer.h"
#include "application/FrameTimer.h"
#include "application/FrontEnd.h"
#include "application/GameApp.h"
#include "application/Services.h"
#include "application/WindowShell.h"
#include "base/Utf8Path.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/FileSync.h"
#include "platform/Platform.h"
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {
constexpr std::array<const char*, 4> dataFolders = {"config", "data", "sound", "images"};
constexpr const char* iconPicture = "icon_64.bmp";
// A folder holds the game's data when it holds the preload list of the loading screen.
constexpr const char* dataMarker = "config/cache.xml";

// The first candidate with the marker wins, so the list's order is the order of preference.
// Passing an error_code makes a folder that cannot be examined count as a miss instead of
// throwing.
std::optional<std::string> findData(const std::vector<std::string>& candidates) {
    std::error_code error;
    for (const std::string& folder : candidates) {
        if (std::filesystem::is_regular_file(utf8Path(folder) / dataMarker, error)) {
            return folder;
        }
    }
    return std::nullopt;
}

void reportMissingData(Platform& platform) {
    std::string looked;
    for (const std::string& folder : platform.folders.dataCandidates) {
        looked += (looked.empty() ? "" : ", ") + folder;
    }
    const std::string message =
        "Gridbloom cannot start: its data was found in none of: " + (looked.empty() ? "(nowhere)" : looked);
    Logger::error() << message << "\r\n";
    std::fputs((message + "\n").c_str(), stderr);
    platform.desktop->showMessageBox(message, "Gridbloom");
}
// A home that takes no new file (read-only, full, someone else's) keeps nothing of the game: it
// runs, and says so once.
void reportUnsavableFolders(const GameFolders& folders) {
    // One folder can stand for several kinds of data: losing the hiscores folder adds two names to
    // the message.
    const std::vector<std::pair<const std::string*, std::vector<std::string>>> kept = {
        {&folders.settings, {"settings"}},
        {&folders.hiscores, {"hiscores", "kept levels"}},
        {&folders.log, {"log"}}};
    std::vector<std::string> lost;
    std::vector<std::string> reasons;
    for (const auto& [folder, what] : kept) {
        if (const std::optional<std::string> reason = filesync::whyNoFileCanBeSaved(*folder)) {
            lost.insert(lost.end(), what.begin(), what.end());
            // Folders that fail for the same reason share one mention of it.
            if (std::find(reasons.begin(), reasons.end(), *reason) == reasons.end()) {
                reasons.push_back(*reason);
            }
        }
    }
    if (lost.empty()) {
        return;
    }
    std::string message = "Gridbloom cannot save its ";
    for (std::size_t i = 0; i < lost.size(); ++i) {
        // With the settings and hiscores folders lost, the names read "settings, hiscores and kept
        // levels"; a single name gets no separator.
        message += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
    }
    message += ":";
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        message += (i == 0 ? " " : "; ") + reasons[i];
    }
    Logger::error() << message << "\n";
    std::fputs((message + "\n").c_str(), stderr);
}

} // namespace

MainApplication::MainApplication(Platform& platform, std::unique_ptr<FrontEnd> frontEnd)
    : MainApplication(std::make_unique<Services>(platform), platform, std::move(frontEnd)) {}

MainApplication::MainApplication(std::unique_ptr<Services> services, Platform& platform,
                                 std::unique_ptr<FrontEnd> frontEnd)
    : Application(platform), services_(std::move(services)), frontEnd_(std::move(frontEnd)) {
    if (shell().startFailure() == WindowShell::StartFailure::AlreadyRunning) {
        // The running copy keeps its log.
        services_->leaveTheLogAlone();
        return;
    }
    if (shell().startFailure() != WindowShell::StartFailure::None) {
        return;
    }
    const std::optional<std::string> data = findData(platform.folders.dataCandidates);
    if (!data) {
        reportMissingData(platform);
        refuseStart(1);
        return;
    }
    reportUnsavableFolders(platform.folders);
    services_->startSound();
    if (!platform.audio->isOpen()) {
        Logger::info() << "No sound device, the game runs silent: " << platform.audio->openFailure() << "\n";
    }
    FileSystem& files = FileSystem::instance();
    // The player's folders are set before the game is made, because GameApp's constructor loads
    // the preferences from the settings folder.
    files.setPlayerFolder(PlayerFolder::settings, platform.folders.settings);
    files.setPlayerFolder(PlayerFolder::hiscores, platform.folders.hiscores);
    files.removeLeftoverTemporaries();
    // A data folder of "game" adds "game/config/", "game/data/" and so on. This comes before
    // showIcon(), which loads its picture by bare name.
    for (const char* folder : dataFolders) {
        files.addSearchDirectory(*data + "/" + folder + "/");
    }
    shell().showIcon(iconPicture);
    services_->startRenderer();
    game_ = std::make_unique<GameApp>(*this, platform, *services_, *frontEnd_);
    // Steps are 0 until this call. Unless something has used the timer earlier, counting starts
    // here, after the first screen is made, so that work stays out of the first step.
    FrameTimer::reset();
}

// The game goes first, then the services in their own order; the base's shell goes last.
MainApplication::~MainApplication() {
    // GameApp's destructor still reads the window's size and saves the preferences through
    // FileSystem, so it must run before the services end. The front end, which the game refers to,
    // is freed only after this body.
    game_.reset();
    services_.reset();
}

bool MainApplication::mayClose() {
    return !game_ || game_->mayClose();
}

void MainApplication::tick() {
    Renderer& renderer = Renderer::instance();
    renderer.clear();
    game_->update(FrameTimer::step());
    // The update may have asked to quit; the frame then ends undrawn and unmeasured.
    if (quitRequested()) {
        return;
    }
    game_->draw();
    // Measured before present(), so a step runs from the end of one frame's drawing to the end of
    // the next one's. It takes in the earlier frame's present() and the message loop's sleep.
    FrameTimer::tick();
    renderer.present();
}

void MainApplication::mouseLeft() {
    if (game_) {
        game_->mouseLeft();
    }
}

void MainApplication::focusLost() {
    if (game_) {
        game_->focusLost();
    }
}

void MainApplication::windowMinimised(bool minimised) {
    if (game_) {
        game_->setWindowMinimised(minimised);
    }
}
