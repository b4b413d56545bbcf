#include "SoundEffects.h"

#include <cmath>

namespace assetgen {

namespace {

size_t at(double seconds) {
    return static_cast<size_t>(seconds * Synth::kRate);
}

double fromDb(double db) {
    return std::pow(10.0, db / 20.0);
}

// Effects are levelled by their loudest 50 ms (RMS, dBFS): that is what the ear compares between
// short sounds. The music peaks at -6 dBFS; a turn sits some 5 dB above its running level.
const size_t kLoudnessWindow = at(0.05);
constexpr double kTurnLoudness = -15.5;
constexpr double kBlossomLoudness = -14.5;
// The game plays effects and music at the player's volume, 60 % (-11.4 dB) to begin with, but a
// button's click at 100 % (-0.3 dB): the click is made softer by the difference, so click and
// turn sit together at the starting volume.
constexpr double kClickLoudness = kTurnLoudness - (11.37 - 0.31);
// Headroom for effects that meet each other and the music.
constexpr double kPeakLimit = -6.5;

// A quick pitch glide with a tick at its start: rising for one direction, falling for the other.
void turn(Synth& s, double from, double to, double pan) {
    Synth::Voice blip{{1.0, 0.35, 0.15}, 0.002, 30.0, 8.0, 0.02};
    // Three short steps of the glide read as one chirp and stay crisp.
    for (int step = 0; step < 3; ++step) {
        const double f = from * std::pow(to / from, step / 2.0);
        s.note(blip, f, at(0.028 * step), 0.03, 0.6 - 0.12 * step, pan);
    }
    s.noiseHit(0, 0.012, 0.5, pan, 0.6, 77);
}

} // namespace

void SoundEffects::write(const std::string& name, Synth& synth, double loudness) {
    synth.normaliseLoudness(fromDb(loudness), fromDb(kPeakLimit), kLoudnessWindow);
    data_.writeBytes("sound", name + ".wav", wavBytes(synth.interleaved16(), 2, Synth::kRate));
}

void SoundEffects::generate() {
    {
        Synth s(at(0.16));
        turn(s, 880, 1320, 0.45);
        write("turn_l", s, kTurnLoudness);
    }
    {
        Synth s(at(0.16));
        turn(s, 1320, 880, 0.55);
        write("turn_r", s, kTurnLoudness);
    }
    {
        Synth s(at(0.07));
        s.note({{1.0, 0.2}, 0.001, 60.0, 10.0, 0.01}, 2200, 0, 0.045, 0.5, 0.5);
        s.noiseHit(0, 0.008, 0.4, 0.5, 0.8, 5);
        write("click", s, kClickLoudness);
    }
    {
        // A bell arpeggio up the major chord.
        Synth s(at(1.9));
        const Synth::Voice bell{{1.0, 0.0, 0.25, 0.0, 0.1, 0.0, 0.05}, 0.003, 2.8, 1.5, 0.3};
        const double notes[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) {
            s.note(bell, midiToHz(notes[i]), at(0.085 * i), 1.1, 0.5, 0.25 + 0.125 * i);
        }
        write("blossom", s, kBlossomLoudness);
    }
    {
        // A fanfare: a fast run up two octaves, then the whole chord held.
        Synth s(at(3.0));
        const Synth::Voice bell{{1.0, 0.0, 0.25, 0.0, 0.1}, 0.003, 2.5, 1.5, 0.3};
        const Synth::Voice brass{{1.0, 0.6, 0.45, 0.3, 0.2, 0.12, 0.08}, 0.06, 0.5, 0.2, 0.6, 0.004, 0.002};
        const double run[] = {60, 64, 67, 72, 76, 79, 84};
        for (int i = 0; i < 7; ++i) {
            s.note(bell, midiToHz(run[i]), at(0.07 * i), 0.5, 0.45, 0.2 + 0.1 * i);
        }
        for (double n : {60.0, 64.0, 67.0, 72.0}) {
            s.note(brass, midiToHz(n), at(0.52), 1.5, 0.22, 0.5);
        }
        s.note(bell, midiToHz(96), at(0.52), 1.2, 0.25, 0.5);
        write("blossom_hs", s, kBlossomLoudness);
    }
}

} // namespace assetgen
