#pragma once
#include "game/EngineOverlay.h"

// A paused level: a panel hides the board (no thinking for free) while the clock stands, and
// any key or click goes on with the level. Reads "EnginePause.xml" and the layout "EnginePause".
class EnginePause : public EngineOverlay {
public:
    explicit EnginePause(Engine& engine);

    void keyPressed(const std::string& key) override;
    void mousePressed(Point point, const std::string& button) override;
};
