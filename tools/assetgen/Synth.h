#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// A tiny additive synthesiser writing into a looped stereo buffer: every note that runs past the end
// wraps round to the start, so the buffer plays as a seamless loop.
class Synth {
public:
    static constexpr int kRate = 44100;

    explicit Synth(std::size_t frames) : left_(frames, 0.0f), right_(frames, 0.0f) {}

    std::size_t frames() const { return left_.size(); }

    // Harmonic partial k has weight weights[k-1] and decays `partialDecay` times faster per step.
    struct Voice {
        std::vector<double> weights{1.0};
        double attack = 0.005;   // seconds
        double decay = 0.0;      // exponential decay rate per second while held (0: sustained)
        double partialDecay = 0; // extra decay per second for each higher partial
        double release = 0.08;   // seconds after the held time
        double vibrato = 0;      // depth as a fraction of the frequency, from 0.15 s on
        double detune = 0;       // a second copy this fraction sharp, for width
    };

    void note(const Voice& voice, double frequency, std::size_t start, double seconds, double amp,
              double pan);
    void kick(std::size_t start, double amp);
    void noiseHit(std::size_t start, double seconds, double amp, double pan, double brightness,
                  uint32_t seed);
    // A tap echo: taps k = 1..3 at k * delay frames, alternating sides, each `feedback` times weaker.
    void echo(const Synth& send, std::size_t delay, double feedback);
    void mix(const Synth& other, double gain);
    // Removes any DC offset and scales the peak to `peak`.
    void normalise(double peak);
    // Removes any DC offset, then scales so that the loudest `window` frames have the RMS level
    // `loudness` (a fraction of full scale), as far as the peak stays at or below `peakLimit`.
    void normaliseLoudness(double loudness, double peakLimit, std::size_t window);

    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }
    std::vector<int16_t> interleaved16() const;
    std::vector<float> interleaved() const;

private:
    void add(std::size_t index, double l, double r);
    void removeOffset();
    double peak() const;
    // RMS over both channels of the loudest run of `window` frames (of all, when shorter).
    double loudest(std::size_t window) const;
    void scale(double gain);
    std::vector<float> left_;
    std::vector<float> right_;
};

double midiToHz(double note);

// RIFF/WAVE bytes of 16-bit PCM.
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int channels, int rate);

} // namespace assetgen
