#pragma once
#include "base/Point.h"
#include "base/Rect.h"
#include "game/EngineScreen.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include "puzzle/LevelScore.h"
#include <cstdint>
#include <memory>

// The end of a solved level: over the finished board it shows the three bonuses and counts them
// into the total, 500 points a frame. Once the count is complete, a total that beats the lowest
// local hiscore of the mode opens the name entry on top. Looks come from "EngineBlossom.xml".
class EngineBlossom : public EngineScreen {
public:
    // Plays "blossom" and takes the level's bonuses, once.
    explicit EngineBlossom(Engine& engine);
    // With the bonuses given instead of the level's.
    EngineBlossom(Engine& engine, const LevelScore& score);

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    void draw() override;
    // One transfer of at most 500 points a frame, layout first, then rotation, then time; the
    // first frame with nothing left to transfer runs the hiscore check.
    void update(float dt) override;
    void keyPressed(const std::string& key) override;
    void onAction(const std::string& action) override;

    static constexpr std::int32_t pointsPerUpdate = 500;

    std::int32_t layoutBonus() const { return layoutBonus_; }
    std::int32_t rotationBonus() const { return rotationBonus_; }
    std::int32_t timeBonus() const { return timeBonus_; }
    std::int32_t total() const { return total_; }
    bool tallyDone() const { return tallyDone_; }

private:
    // Moves up to pointsPerUpdate from the first bonus with a remainder; false when none has one.
    bool transfer();
    // Opens the name entry when the total earns a place in the local table of the mode.
    void checkHiScore();
    void drawBonus(const Rect& rect, const char* label, std::int32_t value);

    Point windowPosition_;
    FontHandle textFont_;
    FontHandle totalFont_;
    std::unique_ptr<AnimationPlayer> background_;
    bool tallyDone_ = false;
    Rect congratulationsRect_;
    Rect layoutRect_;
    Rect rotationRect_;
    Rect timeRect_;
    Rect totalRect_;
    std::int32_t remainingLayout_ = 0;
    std::int32_t remainingTime_ = 0;
    std::int32_t remainingRotation_ = 0;
    std::int32_t layoutBonus_ = 0;
    std::int32_t timeBonus_ = 0;
    std::int32_t rotationBonus_ = 0;
    std::int32_t total_ = 0;
};
