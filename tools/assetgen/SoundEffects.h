#pragma once

#include "DataSet.h"
#include "Synth.h"

#include <string>

namespace assetgen {

// The short effects: the two turning directions, the button click, the solved board and a new hiscore.
class SoundEffects {
public:
    explicit SoundEffects(DataSet& data) : data_(data) {}
    void generate();

private:
    // Levels the effect to `loudness` (dBFS) and writes it as sound/<name>.wav.
    void write(const std::string& name, Synth& synth, double loudness);
    DataSet& data_;
};

} // namespace assetgen
