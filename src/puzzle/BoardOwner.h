#pragma once
#include <string_view>

// What the board and its tiles ask of the game that holds them. The Engine implements it;
// tests use a recorder, so the puzzle runs without sound or music.
class BoardOwner {
public:
    virtual ~BoardOwner() = default;
    // Plays a sound effect by name ("turn_l", "turn_r"); an unknown name plays nothing.
    virtual void playSound(std::string_view name) = 0;
    // Starts the game's music; called at the start of every level.
    virtual void playMusic() = 0;
};
