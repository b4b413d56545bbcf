#pragma once
#include "puzzle/BoardOwner.h"
#include <string>
#include <vector>

// Stands in for the Engine: records what the board and its tiles ask for.
class RecordingOwner : public BoardOwner {
public:
    void playSound(std::string_view name) override { sounds.emplace_back(name); }
    void playMusic() override { ++musicStarts; }

    std::vector<std::string> sounds;
    int musicStarts = 0;
};
