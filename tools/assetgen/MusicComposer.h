#pragma once

#include "DataSet.h"
#include "Synth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Three looping tunes (menu, game, hiscore): a chord progression played as pad and plucked
// arpeggio over a bass line, a generated melody in phrases, and a steady beat.
class MusicComposer {
public:
    struct Chord {
        int root;               // MIDI note of the root, around the third octave
        std::vector<int> tones; // intervals above the root
    };
    struct Song {
        std::string name;
        std::string title;
        double bpm;
        std::vector<Chord> progression; // one chord per bar
        int repeats;                    // times the progression is played
        std::vector<int> scale;         // melody scale, intervals above `key`
        int key;                        // MIDI note the melody scale starts on
        uint32_t seed;
        bool snare; // a backbeat on 2 and 4
        double leadLevel;
        std::vector<bool> melodyInRepeat; // which repeats carry the melody
    };

    explicit MusicComposer(DataSet& data) : data_(data) {}
    void generate();
    static Synth render(const Song& song);

private:
    DataSet& data_;
};

} // namespace assetgen
