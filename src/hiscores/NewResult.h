#pragma once
#include "base/Mode.h"
#include <cstdint>
#include <string>

// A finished game's result as the name entry hands it to the hiscore screen.
struct NewResult {
    std::string name;
    std::string email;
    std::string country;
    std::int32_t score = 0;
    Mode mode = Mode::Easy;
};
