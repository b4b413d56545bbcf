#pragma once
#include "game/EngineOverlay.h"

// The help page over the frozen game; "Escape" or the action "ok" closes it.
class EngineHelp : public EngineOverlay {
public:
    // Reads "EngineHelp.xml" and the layout "EngineHelp".
    explicit EngineHelp(Engine& engine);

    void keyPressed(const std::string& key) override;
    void onAction(const std::string& action) override;
};
