#pragma once
#include "game/EngineOverlay.h"
#include "media/AnimationPlayer.h"
#include <memory>

class Layout;

// The help over the frozen game, on two pages: the rules and the game's keys, then the keys of
// keyboard play, locks and pausing. "Escape" or the action "ok" closes it; the action "page"
// turns to the other page. The arrows, Return and Space work the shown page's buttons. Reads "EngineHelp.xml"
// (the second page's picture is "keys.animation") and the layouts "EngineHelp" and "EngineHelpKeys".
class EngineHelp : public EngineOverlay {
public:
    explicit EngineHelp(Engine& engine);
    ~EngineHelp() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    void draw() override;
    void update(float dt) override;
    void keyPressed(const std::string& key) override;
    void mouseMoved(Point point) override;
    void mousePressed(Point point, const std::string& button) override;
    void mouseReleased(Point point, const std::string& button) override;
    void onAction(const std::string& action) override;

    bool onKeysPage() const { return keysPage_; }

private:
    std::unique_ptr<AnimationPlayer> keysPicture_;
    std::unique_ptr<Layout> keysLayout_;
    bool keysPage_ = false;
};
