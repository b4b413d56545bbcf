#pragma once
#include "2d/DDRenderer2D.h"
#include "application/GameApp.h"
#include "application/MainApplication.h"
#include "application/State.h"
#include "application/WindowShell.h"
#include "audio/SoundDevice.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/FrontEndScreens.h"
#include "support/ScratchFolder.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

// Runs the whole game on the headless platform over a private copy of the generated data: the
// test queues window events, steps frames with a fixed dt, and reads the frames, the sound and
// the files the game wrote.
class GameDriver {
public:
    static constexpr double defaultStep = 0.02;
    static constexpr int sampleRate = 44100;

    // prepare may change the copied data before the game starts.
    explicit GameDriver(HeadlessPlatform::Options options = {},
                        const std::function<void(const std::filesystem::path&)>& prepare = {})
        : headless_(options), scratch_("gridbloom-e2e"), folder_(scratch_.path()) {
        for (const char* data : {"config", "data", "sound", "images"}) {
            std::filesystem::copy(std::filesystem::path(GRIDBLOOM_GAME_DIR) / data, folder_ / data,
                                  std::filesystem::copy_options::recursive);
        }
        if (prepare) {
            prepare(folder_);
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        application_ =
            std::make_unique<MainApplication>(headless_.platform, std::make_unique<FrontEndScreens>());
    }

    // An installed game: its data where the test put it, the player's files in the XDG folders
    // under the home given, started from the root folder.
    struct Installed {
        std::filesystem::path data;
        std::filesystem::path home;
    };
    explicit GameDriver(const Installed& installed) : scratch_("gridbloom-e2e"), folder_(installed.home) {
        headless_.platform.folders = {{installed.data.string()},
                                      (installed.home / ".config/gridbloom").string(),
                                      (installed.home / ".local/share/gridbloom").string(),
                                      (installed.home / ".local/state/gridbloom").string()};
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path("/");
        application_ =
            std::make_unique<MainApplication>(headless_.platform, std::make_unique<FrontEndScreens>());
    }

    ~GameDriver() {
        application_.reset();
        std::filesystem::current_path(previous_);
    }

    // One pass of the message loop: the queued events, then a frame that takes the given time
    // (so the next frame updates with it), and the sound plays for that long.
    bool step(double seconds = defaultStep) {
        if (!application_->shell().handleEvents()) {
            return false;
        }
        headless_.clock->advance(seconds);
        application_->tick();
        if (application_->quitRequested()) {
            return false;
        }
        expectTheWholePictureShown();
        if (SoundDevice* device = SoundDevice::instance()) {
            device->serviceChannels();
        }
        headless_.audio->pump(static_cast<int>(seconds * sampleRate));
        return true;
    }

    void steps(int count, double seconds = defaultStep) {
        for (int i = 0; i < count; ++i) {
            step(seconds);
        }
    }

    void key(int code, bool shift = false) {
        queueKey(code, true, shift);
        queueKey(code, false, shift);
    }
    void queueKey(int code, bool down, bool shift = false) {
        WindowEvent event;
        event.kind = WindowEvent::Kind::Key;
        event.keyCode = code;
        event.down = down;
        event.modifiers.shift = shift;
        headless_.window->queue(event);
    }
    // Types one Latin-1 character as a keyboard and the system's text input report it: the key
    // goes down, the text input types the character (in UTF-8; none while it is off), the key goes
    // up. A space is typed by the Space key, and the text input repeats it.
    void type(char character) {
        const auto code = static_cast<unsigned char>(character);
        const bool capital = code >= 'A' && code <= 'Z';
        const int key = capital                      ? code
                        : code >= 'a' && code <= 'z' ? code - 'a' + 'A'
                        : code == ' '                ? 32
                        : code == '.'                ? 190
                        : code >= '0' && code <= '9' ? code
                                                     : 0;
        queueKey(key, true, capital);
        WindowEvent text;
        text.kind = WindowEvent::Kind::Text;
        text.text = code < 0x80 ? std::string(1, character)
                                : std::string{static_cast<char>(0xc0 | (code >> 6)),
                                              static_cast<char>(0x80 | (code & 0x3f))};
        headless_.window->queue(text);
        queueKey(key, false, capital);
    }
    // A press of a button of the game controller the test plugged in.
    void pad(GamepadButton button) {
        headless_.window->queueGamepadButton(0, button, true);
        headless_.window->queueGamepadButton(0, button, false);
    }
    void mouse(MouseEventKind kind, Point at) {
        WindowEvent event;
        event.kind = WindowEvent::Kind::Mouse;
        event.mouse = kind;
        event.position = at;
        headless_.window->queue(event);
    }
    void click(Point at, bool left = true) {
        mouse(MouseEventKind::Move, at);
        mouse(left ? MouseEventKind::LeftDown : MouseEventKind::RightDown, at);
        mouse(left ? MouseEventKind::LeftUp : MouseEventKind::RightUp, at);
    }
    void close() {
        WindowEvent event;
        event.kind = WindowEvent::Kind::CloseRequested;
        headless_.window->queue(event);
    }

    // The orderly shutdown, as when the window closes.
    void shutdown() { application_.reset(); }

    MainApplication& application() { return *application_; }
    GameApp& game() { return *application_->game(); }
    template <typename Screen> Screen* screen() { return dynamic_cast<Screen*>(&game().state()); }
    HeadlessPlatform& headless() { return headless_; }
    HeadlessDisplay& display() { return *headless_.display; }
    const std::filesystem::path& folder() const { return folder_; }

    void writeFile(const std::string& relative, const std::string& text) const {
        std::ofstream(folder_ / relative, std::ios::binary) << text;
    }
    std::string file(const std::string& relative) const {
        std::ifstream in(folder_ / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // For people reviewing a run: with GRIDBLOOM_FRAME_DIR set, the frame is written there.
    void saveFrame(const std::string& name) const {
        if (const char* folder = std::getenv("GRIDBLOOM_FRAME_DIR")) {
            headless_.display->writeBmp((std::filesystem::path(folder) / (name + ".bmp")).string());
        }
    }

private:
    // Frames are drawn again and shown only where they changed; what the display shows must
    // still be the whole picture, as if drawn from nothing.
    void expectTheWholePictureShown() {
        if (staleFrameSeen_) {
            return;
        }
        auto& renderer = static_cast<DDRenderer2D&>(Renderer::instance());
        const std::vector<std::uint32_t>& shown = headless_.display->frame();
        if (!renderer.lastFrameMatchesAFreshDrawing()) {
            staleFrameSeen_ = true;
            ADD_FAILURE() << "a frame drawn only where it changed differs from the frame drawn whole";
        } else if (!std::equal(shown.begin(), shown.end(), renderer.backBuffer())) {
            staleFrameSeen_ = true;
            ADD_FAILURE() << "the display shows a part of an earlier frame";
        }
    }

    bool staleFrameSeen_ = false;
    HeadlessPlatform headless_;
    ScratchFolder scratch_;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    std::unique_ptr<MainApplication> application_;
};
