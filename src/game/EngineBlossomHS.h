#pragma once
#include "base/Mode.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "game/EngineScreen.h"
#include "io/PlayerFiles.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The name entry for a new hiscore: name, e-mail and country fields pre-filled with last time's
// texts. Tab or the mouse picks a field; Return or "ok" saves the texts as the next defaults and
// replaces the game by the hiscore screen with the new result. There is no way back.
class EngineBlossomHS : public EngineScreen {
public:
    enum Field : std::int32_t { nameField, emailField, countryField, fieldCount };

    // Plays "blossom_hs", reads "EngineBlossomHS.xml", then the defaults
    // "EngineBlossomHSDefault.xml".
    EngineBlossomHS(Engine& engine, std::int32_t score, Mode mode);

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    void draw() override;
    void update(float dt) override;
    void keyPressed(const std::string& key) override;
    // The field strictly containing the point becomes active; then the layout gets the press.
    void mousePressed(Point point, const std::string& button) override;
    void charTyped(char character) override;
    bool takesText() const override { return true; }
    void onAction(const std::string& action) override;

    // The caret shows in the second half of each cycle.
    static constexpr float caretCycle = 0.6f;
    static constexpr float caretHidden = 0.3f;
    // How long a full field shows that it refused a character.
    static constexpr float fullCueSeconds = 0.3f;
    static constexpr const char* defaultsFile = playerfiles::entryDefaults.name;

    const std::string& text(Field field) const { return texts_[field]; }
    Field activeField() const { return active_; }
    float caretTime() const { return caretTime_; }
    bool caretShown() const { return caretTime_ > caretHidden; }
    const Rect& fieldRect(Field field) const { return rects_[field]; }
    // Whether the field shows that it is full: its text in the full font, or hidden without one.
    bool fullCueShown(Field field) const { return cueLeft_ > 0.0f && cueField_ == field; }

    // The defaults file as it is written, byte for byte.
    static std::string defaultsText(const std::string& name, const std::string& email,
                                    const std::string& country);

private:
    // A character may be appended while the text measures less than its field is wide.
    bool fits(Field field) const;
    // Whether the text font draws the character; without a font every character is taken.
    bool drawable(char character) const;
    // Appends the character to the active field if its font draws it; a full field refuses it
    // and shows its cue.
    void append(char character);
    void saveDefaults() const;
    // Saves the defaults and replaces the game by the hiscore screen.
    void confirm();

    std::unique_ptr<AnimationPlayer> animation_;
    FontHandle textFont_;
    FontHandle fullFont_;
    std::array<std::string, fieldCount> texts_;
    std::array<Rect, fieldCount> rects_{};
    Point animationPosition_;
    std::int32_t score_;
    Mode mode_;
    float caretTime_ = 0.0f;
    Field active_ = nameField;
    float cueLeft_ = 0.0f;
    Field cueField_ = nameField;
};
