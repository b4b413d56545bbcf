#pragma once
#include "puzzle/TileListener.h"
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Stands in for a tile's view: records what the tile tells, one entry per call.
class RecordingListener : public TileListener {
public:
    struct Told {
        std::string what;
        float value = 0.0f;
        bool operator==(const Told&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Told& told) {
            return out << told.what << " " << told.value;
        }
    };

    void tileReshaped() override { told.push_back({"reshaped"}); }
    void tileReoriented() override { told.push_back({"reoriented"}); }
    void tileRested(float dt) override { told.push_back({"rested", dt}); }
    void tileTurned(float step) override { told.push_back({"turned", step}); }

    // What was told since the last call.
    std::vector<Told> take() { return std::exchange(told, {}); }

    std::vector<Told> told;
};
