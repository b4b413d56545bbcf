/*
 * Creates the front end's screens for the game, each new and owned by the caller; a finished
 * game's result moves into the hiscore screen.
 */
#include "screens/FrontEndScreens.h"
#include "screens/HiScoreState.h"
#include "screens/LoadingState.h"
#include "screens/MenuState.h"

std::unique_ptr<State> FrontEndScreens::first(GameApp& game) {
    return std::make_unique<LoadingState>(game);
}

std::unique_ptr<State> FrontEndScreens::menu(GameApp& game) {
    return std::make_unique<MenuState>(game);
}

std::unique_ptr<State> FrontEndScreens::hiScoresAfterGame(GameApp& game, NewResult result) {
    return HiScoreState::afterGame(game, std::move(result));
}
