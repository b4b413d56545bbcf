/*
 * Measures how loud the game's sounds are as heard and checks that effects, the click, the turns
 * and the tunes stay in balance. A sound's bytes become fractions of full scale, then power per
 * frame, and from that RMS levels over overlapping windows; the peak is read from the samples
 * directly. The decibels of the playing volume are added to such a level, because a gain that
 * multiplies samples adds in decibels. Short effects are judged by their loudest window, music by
 * the median one.
 */
#include "GameDataFixture.h"
#include "audio/OggSource.h"
#include "audio/Sample.h"
#include "audio/SoundChannel.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The volumes the game plays at when it starts: effects and music at the player's volume, a
// button's click at full volume.
constexpr int startingVolume = 60;
constexpr int clickVolume = 100;

constexpr int rate = 44100;
constexpr std::size_t shortWindow = rate / 20;   // 50 ms: how loud a short effect sounds
constexpr std::size_t longWindow = rate * 2 / 5; // 400 ms: the music's running level

double decibels(double fraction) {
    // Full scale (1.0) is 0 dB and half of it about -6 dB. The floor keeps silence finite: it
    // gives -180 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(fraction, 1e-9));
}

double playedAt(int volume) {
    return SoundChannel::volumeToHundredths(volume) / 100.0;
}

// Interleaved 16-bit frames as fractions of full scale.
struct Pcm {
    std::int32_t channels = 0;
    std::vector<double> samples;

    std::size_t frames() const {
        // A Pcm without channels has no frames, and an incomplete last frame is dropped, so
        // framePower stays inside the samples for every frame below this count.
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double framePower(std::size_t frame) const {
        double sum = 0;
        for (std::int32_t c = 0; c < channels; ++c) {
            const double s =
                samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            sum += s * s;
        }
        // The mean over the channels, not the sum, so the same signal on two channels measures as
        // loud as on one.
        return sum / channels;
    }
    double peakDb() const {
        double top = 0;
        for (double s : samples) {
            top = std::max(top, std::fabs(s));
        }
        return decibels(top);
    }
    // RMS of each run of `window` frames, stepping by a tenth of the window.
    std::vector<double> windowLevels(std::size_t window) const {
        // A sound shorter than the window is measured whole, as one window. Without frames the
        // window becomes 1, which fits nowhere, and the result is empty.
        window = std::clamp<std::size_t>(window, 1, std::max<std::size_t>(frames(), 1));
        // Running totals: energy[i] is the power of all frames before i, so a window's sum is one
        // subtraction however long the window is.
        std::vector<double> energy(frames() + 1, 0.0);
        for (std::size_t i = 0; i < frames(); ++i) {
            energy[i + 1] = energy[i] + framePower(i);
        }
        std::vector<double> levels;
        // A 50 ms window of 2205 frames moves on by 220. The minimum of 1 keeps the loop advancing
        // when the window is under ten frames.
        const std::size_t step = std::max<std::size_t>(window / 10, 1);
        for (std::size_t start = 0; start + window <= frames(); start += step) {
            const double mean = (energy[start + window] - energy[start]) / static_cast<double>(window);
            levels.push_back(decibels(std::sqrt(std::max(mean, 0.0))));
        }
        return levels;
    }
    double loudestDb(std::size_t window) const {
        const std::vector<double> levels = windowLevels(window);
        return levels.empty() ? decibels(0) : *std::max_element(levels.begin(), levels.end());
    }
    double medianDb(std::size_t window) const {
        std::vector<double> levels = windowLevels(window);
        if (levels.empty()) {
            return decibels(0);
        }
        // Only the middle element has to be in its sorted place. With an even count it is the
        // upper of the two middle ones: of four levels, the third smallest.
        std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2), levels.end());
        return levels[levels.size() / 2];
    }
};

Pcm fromBytes(const std::uint8_t* bytes, std::size_t count, std::int32_t channels) {
    Pcm pcm;
    pcm.channels = channels;
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        // Low byte first; the cast restores the sign, so the bytes 0x00 0x80 give -32768 and thus
        // exactly -1.0. An odd last byte is ignored.
        const auto value = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
        pcm.samples.push_back(value / 32768.0);
    }
    return pcm;
}

class SoundLevelTest : public GameDataFixture {
protected:
    // The checks are EXPECT because ASSERT needs a function that returns nothing. The rate matters
    // since the windows are counted in frames of 44100 a second.
    Pcm effect(const std::string& name) {
        const Sample sample(name);
        EXPECT_TRUE(sample.hasData()) << name;
        EXPECT_EQ(sample.format().bits, 16) << name;
        EXPECT_EQ(sample.format().rate, rate) << name;
        return fromBytes(sample.data().data(), sample.data().size(), sample.format().channels);
    }

    Pcm music(const std::string& name) {
        OggSource source(name);
        EXPECT_TRUE(source.isReady()) << name;
        const AudioFormat format = source.format();
        EXPECT_EQ(format.rate, rate) << name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> block(4096 * static_cast<std::size_t>(std::max(format.frameSize(), 1)));
        // read counts in frames, not bytes, hence the factor frameSize() when the block is
        // appended. Zero or less ends the tune.
        for (int read = 0; (read = source.read(block.data(), 4096)) > 0;) {
            bytes.insert(bytes.end(), block.begin(), block.begin() + read * format.frameSize());
        }
        return fromBytes(bytes.data(), bytes.size(), format.channels);
    }
};

TEST_F(SoundLevelTest, EveryEffectPeaksAtLeastSixDecibelsBelowFullScale) {
    const std::vector<std::string> effects = namesIn("sound", ".wav");
    EXPECT_GE(effects.size(), 5u);
    for (const std::string& name : effects) {
        const Pcm pcm = effect(name);
        // Stops here on an empty sound, which would measure -180 dB and pass the limit below
        // without having been heard.
        ASSERT_GT(pcm.frames(), 0u) << name;
        EXPECT_LE(pcm.peakDb(), -6.0) << name;
    }
}

TEST_F(SoundLevelTest, AtTheStartingVolumeAClickATurnAndTheMusicSitTogether) {
    const double click = effect("click").loudestDb(shortWindow) + playedAt(clickVolume);
    const double turnLeft = effect("turn_l").loudestDb(shortWindow) + playedAt(startingVolume);
    const double turnRight = effect("turn_r").loudestDb(shortWindow) + playedAt(startingVolume);
    // Within 1 dB of each other, so the left turn can stand for both in the comparisons that
    // follow.
    EXPECT_NEAR(turnLeft, turnRight, 1.0);
    EXPECT_NEAR(click, turnLeft, 3.0) << "click " << click << " dBFS, turn " << turnLeft << " dBFS as heard";
    // A turn stands out from the music a little, neither lost in it nor jumping out of it.
    for (const char* tune : {"music_game", "music_menu", "music_hiscore"}) {
        const double running = music(tune).medianDb(longWindow) + playedAt(startingVolume);
        // For a turn heard at -20 dBFS, the tune may run anywhere from -29 to -22 dBFS.
        EXPECT_GE(turnLeft - running, 2.0) << tune << " at " << running << " dBFS";
        EXPECT_LE(turnLeft - running, 9.0) << tune << " at " << running << " dBFS";
    }
}

} // namespace
