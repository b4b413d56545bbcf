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
    void write(const std::string& name, Synth& synth);
    DataSet& data_;
};

} // namespace assetgen
