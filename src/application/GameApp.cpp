#include "application/GameApp.h"
#include "2d/Renderer.h"
#include "application/Application.h"
#include "application/FrontEnd.h"
#include "application/Services.h"
#include "application/State.h"
#include "audio/SoundChannel.h"
#include "audio/SoundPlayer.h"
#include "media/PreloadCache.h"
#include "platform/HeapTrim.h"
#include "platform/Platform.h"
#include <algorithm>
#include <utility>

namespace {
constexpr int volumeStep = 10;
constexpr int centrePan = 128;
} // namespace

GameApp::GameApp(Application& application, Platform& platform, Services& services, FrontEnd& frontEnd)
    : application_(application), platform_(platform), services_(services), frontEnd_(frontEnd),
      soundPlayer_(std::make_unique<SoundPlayer>()) {
    preferences_.load();
    // The window system takes its time over a resize; the window opens at the usual size.
    if (preferences_.windowSize != platform_.window->clientSize()) {
        platform_.window->setClientSize(preferences_.windowSize);
    }
    // Held for the whole run so that turning tiles never waits for a load.
    turnLeft_ = "turn_l";
    turnRight_ = "turn_r";
    state_ = frontEnd_.first(*this);
}

GameApp::~GameApp() {
    state_.reset();
    preferences_.windowSize = platform_.window->clientSize();
    preferences_.save();
    PreloadCache::instance().clear();
    music_.reset();
    soundPlayer_.empty();
    musicName_.clear();
}

void GameApp::setState(std::unique_ptr<State> state) {
    nextState_ = std::move(state);
    if (handling_ == 0) {
        changeState();
        followTextInput();
    }
}

template <typename Handle> void GameApp::handle(Handle handle) {
    ++handling_;
    handle(*state_);
    --handling_;
    if (handling_ == 0) {
        changeState();
        followTextInput();
    }
}

void GameApp::changeState() {
    if (!nextState_) {
        return;
    }
    std::unique_ptr<State> old = std::exchange(state_, std::move(nextState_));
    old.reset();
    // The new screen has loaded what it shows and the old one has freed its own (after the
    // loading screen, all that reading and decoding): the allocator's free pages go back to the
    // system rather than stay resident. It takes a fraction of a millisecond.
    heaptrim::returnFreePages();
}

void GameApp::followTextInput() {
    const bool wanted = state_->takesText();
    if (wanted != textInput_) {
        platform_.window->setTextInput(wanted);
        textInput_ = wanted;
    }
}

void GameApp::playMusic(const std::string& name) {
    if (name == musicName_) {
        return;
    }
    musicName_ = name;
    std::unique_ptr<SoundChannel> next = soundPlayer_.get()->openStream(name);
    music_ = std::move(next);
    if (music_) {
        music_->setLooping(true);
        music_->play();
        music_->setVolume(preferences_.volume);
    }
}

void GameApp::playSound(const std::string& name) {
    soundPlayer_.get()->play(name, preferences_.volume, centrePan);
}

void GameApp::showMessage(const std::string& text) {
    message_ = text;
    messageAge_ = 0.0f;
}

void GameApp::quit() {
    application_.requestQuit();
}

Desktop& GameApp::desktop() {
    return *platform_.desktop;
}
Clock& GameApp::clock() {
    return *platform_.clock;
}
HiScoreSync& GameApp::hiscores() {
    return services_.hiscores();
}

bool GameApp::mayClose() {
    return state_->mayClose();
}

void GameApp::update(float dt) {
    messageAge_ += dt;
    handle([dt](State& state) { state.update(dt); });
    cursor_.advance(dt);
}

void GameApp::draw() {
    state_->draw();
    Renderer& renderer = Renderer::instance();
    if (cursorShown_) {
        renderer.shiftOrigin(cursorPosition_.x, cursorPosition_.y);
        cursor_.draw();
        renderer.restoreOrigin();
    }
    if (messageShown()) {
        messageFont_.drawText(messagePosition.x, messagePosition.y, message_);
    }
}

void GameApp::focusLost() {
    handle([](State& state) { state.focusLost(); });
}

void GameApp::mouseLeft() {
    cursorShown_ = false;
}

void GameApp::mouseMoved(Point point) {
    cursorShown_ = true;
    cursorPosition_ = {point.x - cursorHotSpot, point.y - cursorHotSpot};
    handle([point](State& state) { state.mouseMoved(point); });
}

void GameApp::mousePressed(Point point, const std::string& button) {
    handle([&](State& state) { state.mousePressed(point, button); });
}

void GameApp::mouseReleased(Point point, const std::string& button) {
    handle([&](State& state) { state.mouseReleased(point, button); });
}

void GameApp::keyPressed(const std::string& key) {
    // The minus key types in a text field; there neither it nor its neighbours change the volume.
    if ((key == "Add" || key == "Subtract") && !state_->takesText()) {
        const int step = key == "Add" ? volumeStep : -volumeStep;
        preferences_.volume = std::clamp(preferences_.volume + step, 0, Preferences::loudest);
        showMessage("MUSIC VOLUME: " + std::to_string(preferences_.volume) + "%");
    }
    applyVolume();
    handle([&](State& state) { state.keyPressed(key); });
}

void GameApp::charTyped(char character) {
    handle([character](State& state) { state.charTyped(character); });
}

void GameApp::applyVolume() {
    if (music_) {
        music_->setVolume(preferences_.volume);
    }
}
