/*
 * Lets the player fill in three text fields and hands them on with the score. Typed characters and
 * spaces pass through append, which checks the font and the room left before it changes the active
 * field. Update runs the two timers that draw reads for the caret and the full-field cue. Return
 * and the "ok" action both end in confirm, which writes the defaults before it changes the game's
 * state.
 */
#include "game/EngineBlossomHS.h"
#include "2d/Renderer.h"
#include "application/FrontEnd.h"
#include "application/GameApp.h"
#include "application/State.h"
#include "game/Engine.h"
#include "io/FileSystem.h"
#include "io/Stream.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include <algorithm>

namespace {

// The edges do not count: with x 10 and width 100, points at 10 and at 110 both miss.
bool strictlyInside(const Rect& rect, Point point) {
    return rect.x < point.x && point.x < rect.x + rect.width && rect.y < point.y &&
           point.y < rect.y + rect.height;
}

} // namespace

EngineBlossomHS::EngineBlossomHS(Engine& engine, std::int32_t score, Mode mode)
    : EngineScreen(engine, "EngineBlossomHS"), score_(score), mode_(mode) {
    engine.game().playSound("blossom_hs");
    XmlReader::load("EngineBlossomHS.xml", *this);
    // Read after the screen's own file, so a default text given here overrides one given there;
    // both files go through the same setAttribute.
    XmlReader::load(defaultsFile, *this);
}

void EngineBlossomHS::setAttribute(const std::string& name, const std::string& value) {
    if (name == "animation") {
        animation_ = std::make_unique<AnimationPlayer>(value);
    } else if (name == "animation.left.top") {
        values::toPoint(value, animationPosition_);
    } else if (name == "name.rect") {
        values::toRect(value, rects_[nameField]);
    } else if (name == "email.rect") {
        values::toRect(value, rects_[emailField]);
    } else if (name == "country.rect") {
        values::toRect(value, rects_[countryField]);
    } else if (name == "text.font") {
        textFont_ = value;
    } else if (name == "text.full.font") {
        fullFont_ = value;
    } else if (name == "default_name") {
        texts_[nameField] = value;
    } else if (name == "default_email") {
        texts_[emailField] = value;
    } else if (name == "default_country") {
        texts_[countryField] = value;
    }
}

int EngineBlossomHS::readChild(XmlReader& reader, const std::string& name) {
    // Two root elements are accepted because the look and the saved texts come from separate files
    // read into this one object.
    if (name == "EngineBlossomHS" || name == "EngineBlossomHSDefault") {
        return reader.readElement(*this);
    }
    return Serializable::readChild(reader, name);
}

void EngineBlossomHS::update(float dt) {
    caretTime_ += dt;
    if (caretTime_ > caretCycle) {
        // The excess over the cycle is dropped, so each new cycle starts with the caret hidden.
        caretTime_ = 0.0f;
    }
    cueLeft_ = std::max(0.0f, cueLeft_ - dt);
    if (animation_) {
        animation_->advance(dt);
    }
    layout().update(dt);
}

void EngineBlossomHS::draw() {
    Renderer& renderer = Renderer::instance();
    if (animation_) {
        renderer.shiftOrigin(animationPosition_.x, animationPosition_.y);
        animation_->draw();
        renderer.restoreOrigin();
    }
    for (std::int32_t field = 0; field < fieldCount; ++field) {
        const FontHandle& font = fullCueShown(static_cast<Field>(field)) ? fullFont_ : textFont_;
        font.drawText(rects_[field], texts_[field], FontHandle::leftMiddle);
    }
    if (caretShown()) {
        const Rect& rect = rects_[active_];
        // The caret starts where the text ends: in a field at x 100 and 200 wide, a text measuring
        // 40 puts it at x 140 with 160 left.
        const std::int32_t used = textFont_.measure(texts_[active_]);
        textFont_.drawText(Rect{rect.x + used, rect.y, rect.width - used, rect.height}, "_",
                           FontHandle::leftMiddle);
    }
    layout().draw();
}

void EngineBlossomHS::keyPressed(const std::string& key) {
    if (key == "Tab") {
        // The remainder wraps the choice around: from the country field, (2 + 1) % 3 gives 0, the
        // name field.
        active_ = static_cast<Field>((active_ + 1) % fieldCount);
    } else if (key == "BackSpace") {
        // Calling pop_back on an empty string is undefined, so an empty field ignores the key.
        if (!texts_[active_].empty()) {
            texts_[active_].pop_back();
        }
    } else if (key == "Space") {
        append(' ');
    } else if (key == "Return") {
        confirm();
    }
}

void EngineBlossomHS::mousePressed(Point point, const std::string& button) {
    for (std::int32_t field = 0; field < fieldCount; ++field) {
        if (strictlyInside(rects_[field], point)) {
            active_ = static_cast<Field>(field);
            break;
        }
    }
    layout().mousePressed(point, button);
}

void EngineBlossomHS::charTyped(char character) {
    append(character);
}

void EngineBlossomHS::onAction(const std::string& action) {
    if (action == "ok") {
        confirm();
    }
}

bool EngineBlossomHS::fits(Field field) const {
    // Measured before the new character is added: in a field 100 wide, a text of 99 still takes
    // one more character, whatever its width, while a text of 100 refuses.
    return textFont_.measure(texts_[field]) < rects_[field].width;
}

bool EngineBlossomHS::drawable(char character) const {
    return textFont_.empty() || textFont_.hasGlyph(character);
}

void EngineBlossomHS::append(char character) {
    // A character the font lacks is dropped without a cue; the cue is kept for a full field.
    if (!drawable(character)) {
        return;
    }
    if (fits(active_)) {
        texts_[active_] += character;
    } else {
        // The refusing field is remembered apart from the active one, so the cue stays with it
        // when the player moves to another field.
        cueField_ = active_;
        cueLeft_ = fullCueSeconds;
    }
}

std::string EngineBlossomHS::defaultsText(const std::string& name, const std::string& email,
                                          const std::string& country) {
    // The element and attribute names must match those that readChild and setAttribute accept, or
    // the texts would not come back next time.
    return "<EngineBlossomHSDefault\r\n\tdefault_name=\"" + name + "\"\r\n\tdefault_email=\"" + email +
           "\"\r\n\tdefault_country=\"" + country + "\"\r\n/>\r\n";
}

void EngineBlossomHS::saveDefaults() const {
    // "write" rewrites the file where it is found and creates none.
    std::unique_ptr<Stream> stream = FileSystem::instance().open(defaultsFile, "write");
    // Without a stream the texts are simply not kept, and confirm still goes on to the hiscore
    // screen.
    if (!stream) {
        return;
    }
    stream->write(defaultsText(texts_[nameField], texts_[emailField], texts_[countryField]));
    stream->close();
}

void EngineBlossomHS::confirm() {
    saveDefaults();
    GameApp& game = engine().game();
    game.setState(game.frontEnd().hiScoresAfterGame(
        game, NewResult{texts_[nameField], texts_[emailField], texts_[countryField], score_, mode_}));
}
