#pragma once
#include "application/State.h"
#include "game/BackGroundAnimation.h"
#include "gui/ActionListener.h"
#include "gui/Layout.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include <memory>
#include <vector>

// The main menu: background, decorations and text buttons that start a game in one of the four
// modes, open the hiscores, leave, or open a web address. Fades in over three seconds.
class MenuState : public State, public ActionListener {
public:
    explicit MenuState(GameApp& game);
    ~MenuState() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;
    void update(float dt) override;
    void draw() override;
    void mouseMoved(Point point) override;
    void mousePressed(Point point, const std::string& button) override;
    void mouseReleased(Point point, const std::string& button) override;
    // The arrows, Return and Space work the buttons.
    void keyPressed(const std::string& key) override;
    void onAction(const std::string& action) override;

    float shownTime() const { return shownTime_; }
    const Layout& layout() const { return *layout_; }

private:
    float shownTime_ = 0.0f;
    AnimationPlayer background_{"menu"};
    // Keeps the message font loaded while the menu is shown.
    FontHandle heldFont_{"comic_small"};
    std::unique_ptr<Layout> layout_;
    std::vector<std::unique_ptr<BackGroundAnimation>> backgroundAnimations_;
};
