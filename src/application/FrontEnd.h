#pragma once
#include "hiscores/NewResult.h"
#include <memory>

class GameApp;
class State;

// The front-end screens by what they are for. Made where their classes are known and handed to
// the game at start, so the screens of a game can lead to them without depending on them.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // The first screen of a run.
    virtual std::unique_ptr<State> first(GameApp& game) = 0;
    virtual std::unique_ptr<State> menu(GameApp& game) = 0;
    // The hiscore screen that stores and shows a finished game's result.
    virtual std::unique_ptr<State> hiScoresAfterGame(GameApp& game, NewResult result) = 0;
};
