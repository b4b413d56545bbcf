/*
 * Runs the tally that follows a solved level. The constructor takes three bonuses, and each update
 * moves part of them into the total until nothing remains; one check against the local hiscores
 * then follows and may push the name entry. Drawing keeps showing the full bonuses while the total
 * grows. Keys and button actions end up in the engine's shared commands or in the layout.
 */
#include "game/EngineBlossom.h"
#include "2d/Renderer.h"
#include "application/GameApp.h"
#include "game/Engine.h"
#include "game/EngineBlossomHS.h"
#include "hiscores/HiScoreSync.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "puzzle/LevelScore.h"
#include <string>

namespace {

// Moves up to the given points from the remainder into the total; false when nothing remained.
bool transferFrom(std::int32_t& remainder, std::int32_t& total, std::int32_t points) {
    // A bonus of zero or less adds nothing and reports false, so the caller goes on to the next
    // bonus in the same frame.
    if (remainder <= 0) {
        return false;
    }
    const std::int32_t moved = remainder > points ? points : remainder;
    remainder -= moved;
    total += moved;
    return true;
}

} // namespace

// The score is asked for before the delegated constructor's body runs, and so before the board is
// unlocked there.
EngineBlossom::EngineBlossom(Engine& engine) : EngineBlossom(engine, engine.board().score()) {}

EngineBlossom::EngineBlossom(Engine& engine, const LevelScore& score)
    : EngineScreen(engine, "EngineBlossom"), totalFont_("comic_red") {
    // The locks belonged to the level, which is over.
    engine.board().unlockAll();
    engine.game().playSound("blossom");
    XmlReader::load("EngineBlossom.xml", *this);
    // Each bonus is stored twice: the first copy stays whole for drawing, the remaining copy is
    // counted down by transfer.
    layoutBonus_ = remainingLayout_ = score.layoutBonus;
    timeBonus_ = remainingTime_ = score.timeBonus;
    rotationBonus_ = remainingRotation_ = score.rotationBonus;
}

void EngineBlossom::setAttribute(const std::string& name, const std::string& value) {
    if (name == "window.left.top") {
        values::toPoint(value, windowPosition_);
    } else if (name == "text.font") {
        textFont_ = value;
    } else if (name == "background") {
        background_ = std::make_unique<AnimationPlayer>(value);
    } else if (name == "congratulations") {
        values::toRect(value, congratulationsRect_);
    } else if (name == "bonus.layout") {
        values::toRect(value, layoutRect_);
    } else if (name == "bonus.rotation") {
        values::toRect(value, rotationRect_);
    } else if (name == "bonus.time") {
        values::toRect(value, timeRect_);
    } else if (name == "totalscore") {
        values::toRect(value, totalRect_);
    }
}

int EngineBlossom::readChild(XmlReader& reader, const std::string& name) {
    if (name == "EngineBlossom") {
        return reader.readElement(*this);
    }
    return Serializable::readChild(reader, name);
}

void EngineBlossom::update(float dt) {
    layout().update(dt);
    // A tile still in a turn when the last one connected the level finishes it, rather than
    // staying half turned under the tally; the level is over, so it is not flooded again.
    engine().board().updateTurningTiles(dt);
    // The frame that moves the last points still returns here; only the next one, with nothing
    // left to move, goes on to the check.
    if (transfer() || tallyDone_) {
        return;
    }
    // Set before the check so that later updates stop above and the name entry is pushed at most
    // once.
    tallyDone_ = true;
    checkHiScore();
}

bool EngineBlossom::transfer() {
    // The short circuit allows one transfer a frame, and a small remainder is not topped up from
    // the next bonus. With layout 1200, rotation 0 and time 300 the frames move 500, 500, 200 and
    // 300, and the fifth runs the check.
    return transferFrom(remainingLayout_, total_, pointsPerUpdate) ||
           transferFrom(remainingRotation_, total_, pointsPerUpdate) ||
           transferFrom(remainingTime_, total_, pointsPerUpdate);
}

void EngineBlossom::checkHiScore() {
    const Mode mode = engine().mode();
    HiScoreSync& sync = engine().game().hiscores().loadTables();
    // The comparison is strict: a total equal to the lowest score does not open the name entry.
    if (total_ > sync.lowestScore(mode)) {
        engine().push(std::make_unique<EngineBlossomHS>(engine(), total_, mode));
    }
}

void EngineBlossom::keyPressed(const std::string& key) {
    // A solved level has nothing to give up: only the button offers the reveal here.
    const auto command = Engine::commandForKey(key);
    if (!command) {
        layout().keyPressed(key);
    } else if (*command != "giveup") {
        engine().perform(*command);
    }
}

void EngineBlossom::onAction(const std::string& action) {
    engine().perform(action);
}

void EngineBlossom::draw() {
    engine().drawGrid();
    engine().drawHud();
    Renderer& renderer = Renderer::instance();
    renderer.shiftOrigin(windowPosition_.x, windowPosition_.y);
    if (background_) {
        background_->draw();
    }
    // Only the background is placed relative to the window; the texts below use their rectangles
    // without that shift.
    renderer.restoreOrigin();
    textFont_.drawText(congratulationsRect_, "CONGRATULATIONS!", FontHandle::centred);
    drawBonus(layoutRect_, "LAYOUT BONUS:", layoutBonus_);
    drawBonus(rotationRect_, "ROTATION BONUS:", rotationBonus_);
    drawBonus(timeRect_, "TIME BONUS:", timeBonus_);
    totalFont_.drawText(totalRect_, "TOTAL SCORE:", FontHandle::leftMiddle);
    totalFont_.drawText(totalRect_, std::to_string(total_), FontHandle::rightMiddle);
    layout().draw();
}

void EngineBlossom::drawBonus(const Rect& rect, const char* label, std::int32_t value) {
    textFont_.drawText(rect, label, FontHandle::leftMiddle);
    textFont_.drawText(rect, std::to_string(value), FontHandle::rightMiddle);
}
