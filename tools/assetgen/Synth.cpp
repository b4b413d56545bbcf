/*
 * Builds sound by adding notes, drum hits and echoes into two float channels, then levels the
 * result and turns it into 16-bit samples or WAV bytes. The generators write through add(), which
 * wraps the index, so a sound that starts near the end carries on at the beginning. Nothing limits
 * the sums while sounds are added, so levelling comes last, just before the samples are read out.
 * A Synth passed to mix() or echo() needs at least as many frames as the target.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles it, so 81 gives 880 and 60
// about 261.6.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Adds rather than stores, so sounds can overlap. The buffer must not be empty, because the index
// is taken modulo its length: with 100 frames, index 130 lands on 30.
void Synth::add(size_t index, double l, double r) {
    const size_t i = index % left_.size();
    left_[i] += static_cast<float>(l);
    right_[i] += static_cast<float>(r);
}

namespace {

// A unit phasor turned by a fixed step each sample (cheaper than a sine per sample), or set directly
// from a phase when the step changes, as under vibrato.
struct Phasor {
    double c = 1;
    double s = 0;
    void turn(double cw, double sw) {
        const double nc = c * cw - s * sw;
        s = s * cw + c * sw;
        c = nc;
    }
    // Pulls the point back to the unit circle; rounding over many turns would slowly change its
    // length, and the loudness with it.
    void renormalise() {
        const double m = 1.0 / std::sqrt(c * c + s * s);
        c *= m;
        s *= m;
    }
};

// Sum of weighted harmonics sin(k x), k = 1.., from sin x and cos x by the Chebyshev recurrence.
double harmonics(const std::vector<double>& weights, const std::vector<double>& decays, double s1,
                 double c1) {
    // Starts from sin 0 and sin x; each pass makes the next term with sin((k+1)x) = 2 cos x
    // sin(kx) - sin((k-1)x). `decays` must be at least as long as `weights`.
    double previous = 0;
    double current = s1;
    double sum = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k] * decays[k] * current;
        const double next = 2 * c1 * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

} // namespace

void Synth::note(const Voice& v, double frequency, size_t start, double seconds, double amp, double pan) {
    const size_t held = static_cast<size_t>(seconds * kRate);
    const size_t total = held + static_cast<size_t>(v.release * kRate);
    // Equal-power panning: 0 is left, 1 is right and 0.5 gives both sides 0.707, so the total
    // power is the same at any position.
    const double gl = amp * std::cos(pan * M_PI / 2);
    const double gr = amp * std::sin(pan * M_PI / 2);
    const double step = 2 * M_PI * frequency / kRate;
    const double steps[2] = {step, step * (1.0 + v.detune)};
    const int copies = v.detune > 0 ? 2 : 1;
    const double cw[2] = {std::cos(steps[0]), std::cos(steps[1])};
    const double sw[2] = {std::sin(steps[0]), std::sin(steps[1])};
    Phasor phasor[2];
    double phase[2] = {0, 0};
    std::vector<double> decays(v.weights.size(), 1.0);
    std::vector<double> decayStep(v.weights.size(), 1.0);
    for (size_t k = 0; k < v.weights.size(); ++k) {
        decayStep[k] = std::exp(-v.partialDecay * static_cast<double>(k) / kRate);
    }
    const double envStep = std::exp(-v.decay / kRate);
    double decayEnv = 1.0;
    double releaseFrom = 1.0;
    for (size_t n = 0; n < total; ++n) {
        const double t = static_cast<double>(n) / kRate;
        double env = std::min(1.0, t / v.attack) * decayEnv;
        decayEnv *= envStep;
        // The release falls from the level reached here, so a note shorter than its attack does
        // not jump. With no release the loop stops before `held`, and the division below never
        // meets a zero length.
        if (n == held) {
            releaseFrom = env;
        }
        if (n >= held) {
            env = releaseFrom * (1.0 - static_cast<double>(n - held) / static_cast<double>(total - held));
        }
        double s = 0;
        for (int copy = 0; copy < copies; ++copy) {
            const double gain = copy == 0 ? 1.0 : 0.7;
            if (v.vibrato > 0) {
                const double vib = t > 0.15 ? 1.0 + v.vibrato * std::sin(2 * M_PI * 5.2 * t) : 1.0;
                // The phase is summed step by step instead of computed from t, so a changing
                // frequency bends the pitch without a jump in the waveform.
                phase[copy] += steps[copy] * vib;
                s += gain * harmonics(v.weights, decays, std::sin(phase[copy]), std::cos(phase[copy]));
            } else {
                phasor[copy].turn(cw[copy], sw[copy]);
                if (n % 1024 == 0) {
                    phasor[copy].renormalise();
                }
                s += gain * harmonics(v.weights, decays, phasor[copy].s, phasor[copy].c);
            }
        }
        if (v.partialDecay > 0) {
            for (size_t k = 0; k < decays.size(); ++k) {
                decays[k] *= decayStep[k];
            }
        }
        add(start + n, s * env * gl, s * env * gr);
    }
}

void Synth::kick(size_t start, double amp) {
    const size_t total = static_cast<size_t>(0.32 * kRate);
    double phase = 0;
    for (size_t n = 0; n < total; ++n) {
        const double t = static_cast<double>(n) / kRate;
        // The pitch drops from 130 Hz towards 45 Hz and is near 50 Hz after 0.1 s.
        const double f = 45 + 85 * std::exp(-t * 28);
        phase += 2 * M_PI * f / kRate;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t * 11);
        const double s = std::sin(phase) * env * amp;
        add(start + n, s * 0.707, s * 0.707);
    }
}

void Synth::noiseHit(size_t start, double seconds, double amp, double pan, double brightness, uint32_t seed) {
    const size_t total = static_cast<size_t>(seconds * kRate);
    uint32_t state = seed;
    double previous = 0;
    double low = 0;
    const double gl = amp * std::cos(pan * M_PI / 2);
    const double gr = amp * std::sin(pan * M_PI / 2);
    for (size_t n = 0; n < total; ++n) {
        // Unsigned arithmetic wraps at 32 bits and the same seed gives the same noise, so the
        // output is repeatable. The upper 24 bits are then mapped to -1 up to just below 1.
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        low += (white - low) * brightness;
        // A first difference removes the low end: a hiss rather than a rumble.
        const double s = low - previous;
        previous = low;
        const double t = static_cast<double>(n) / kRate;
        const double env =
            std::min(1.0, t / 0.001) * (1.0 - static_cast<double>(n) / total) * std::exp(-t * 4.0 / seconds);
        add(start + n, s * env * gl, s * env * gr);
    }
}

// Each tap is the mono mean of `send`: odd taps lean right, even taps left, with 0.35 of the level
// on the other side. `send` has to be a separate buffer, or later reads would pick up echoes just
// added.
void Synth::echo(const Synth& send, size_t delay, double feedback) {
    const size_t n = frames();
    double gain = feedback;
    for (size_t k = 1; k <= 3; ++k) {
        const bool toLeft = k % 2 == 0;
        for (size_t i = 0; i < n; ++i) {
            // n is added before the subtraction so the unsigned value cannot drop below zero. With
            // n = 100, delay = 30 and k = 2, frame 10 reads frame 50.
            const size_t from = (i + n - (k * delay) % n) % n;
            const double s = (send.left_[from] + send.right_[from]) * 0.5 * gain;
            add(i, toLeft ? s : s * 0.35, toLeft ? s * 0.35 : s);
        }
        gain *= feedback;
    }
}

void Synth::mix(const Synth& other, double gain) {
    for (size_t i = 0; i < frames(); ++i) {
        left_[i] += static_cast<float>(other.left_[i] * gain);
        right_[i] += static_cast<float>(other.right_[i] * gain);
    }
}

void Synth::removeOffset() {
    for (std::vector<float>* channel : {&left_, &right_}) {
        double mean = 0;
        for (float s : *channel) {
            mean += s;
        }
        mean /= static_cast<double>(channel->size());
        for (float& s : *channel) {
            s = static_cast<float>(s - mean);
        }
    }
}

double Synth::peak() const {
    // The tiny floor keeps the gain finite when the buffer is silent.
    float top = 1e-9f;
    for (size_t i = 0; i < frames(); ++i) {
        top = std::max({top, std::fabs(left_[i]), std::fabs(right_[i])});
    }
    return top;
}

double Synth::loudest(size_t window) const {
    window = std::clamp<size_t>(window, 1, frames());
    auto power = [this](size_t i) {
        return (static_cast<double>(left_[i]) * left_[i] + static_cast<double>(right_[i]) * right_[i]) / 2;
    };
    double sum = 0;
    for (size_t i = 0; i < window; ++i) {
        sum += power(i);
    }
    double top = sum;
    for (size_t i = window; i < frames(); ++i) {
        // Slides the window one frame on by adding the newest power and dropping the oldest, so
        // the cost does not grow with the window. The window does not wrap round the end.
        sum += power(i) - power(i - window);
        top = std::max(top, sum);
    }
    return std::sqrt(std::max(top, 0.0) / static_cast<double>(window));
}

void Synth::scale(double gain) {
    for (size_t i = 0; i < frames(); ++i) {
        left_[i] = static_cast<float>(left_[i] * gain);
        right_[i] = static_cast<float>(right_[i] * gain);
    }
}

void Synth::normalise(double target) {
    removeOffset();
    scale(target / peak());
}

// Levels are linear fractions, not decibels, and the smaller gain wins. With a loudest window of
// 0.1, a peak of 0.5 and targets of 0.168 and 0.473, the gains are 1.68 and 0.946, so the peak
// limit decides. The offset goes first because it would count in both measurements.
void Synth::normaliseLoudness(double loudness, double peakLimit, size_t window) {
    removeOffset();
    scale(std::min(loudness / std::max(loudest(window), 1e-9), peakLimit / peak()));
}

std::vector<int16_t> Synth::interleaved16() const {
    std::vector<int16_t> out;
    out.reserve(frames() * 2);
    for (size_t i = 0; i < frames(); ++i) {
        for (float s : {left_[i], right_[i]}) {
            // Clamping comes before the cast: a sample of 1.2 would become 39320, which does not
            // fit in 16 bits.
            out.push_back(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
        }
    }
    return out;
}

std::vector<float> Synth::interleaved() const {
    std::vector<float> out;
    out.reserve(frames() * 2);
    for (size_t i = 0; i < frames(); ++i) {
        out.push_back(left_[i]);
        out.push_back(right_[i]);
    }
    return out;
}

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& samples, int channels, int rate) {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size counts what follows these first eight bytes: 36 bytes of header plus the data. Two
    // stereo frames give dataBytes 8, a size of 44 and 52 bytes in all.
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (int16_t s : samples) {
        put(static_cast<uint16_t>(s), 2);
    }
    return out;
}

} // namespace assetgen
