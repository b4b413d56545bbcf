#pragma once
#include "application/FrontEnd.h"

// The loading screen first, the main menu, and the hiscore screen.
class FrontEndScreens : public FrontEnd {
public:
    std::unique_ptr<State> first(GameApp& game) override;
    std::unique_ptr<State> menu(GameApp& game) override;
    std::unique_ptr<State> hiScoresAfterGame(GameApp& game, NewResult result) override;
};
