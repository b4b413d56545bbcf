/*
 * Pumps a HeadlessAudioOutput by hand and compares the 16-bit samples it mixes with values worked
 * out from the ring contents. pump(n) appends n stereo frames to mixed(), so left samples sit at
 * even indexes and right ones at odd, and clearMixed() makes the next measurement start at index
 * 0. Sound needs play() on the output as well as on the ring; constantRing() does only the second.
 */
#include "platform/headless/HeadlessAudioOutput.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr AudioFormat Stereo16{44100, 2, 16};

// A playing ring holding one 16-bit value everywhere (both sides for stereo).
std::unique_ptr<AudioBuffer> constantRing(AudioOutput& output, const AudioFormat& format, std::int16_t value,
                                          int frames = 1000) {
    auto buffer = output.createBuffer(format, frames * format.frameSize());
    std::uint8_t* region = buffer->lock(0, buffer->size());
    for (int i = 0; i < buffer->size() / 2; ++i) {
        std::memcpy(region + 2 * i, &value, 2);
    }
    buffer->unlock();
    buffer->play();
    return buffer;
}

} // namespace

TEST(SoftwareMixer, SumsPlayingBuffersWithSaturation) {
    HeadlessAudioOutput output;
    output.play();
    auto a = constantRing(output, Stereo16, 30000);
    auto b = constantRing(output, Stereo16, 30000);
    auto c = constantRing(output, Stereo16, -5);
    c->stop();
    output.pump(10);
    // 30000 + 30000 = 60000 is held at 32767 instead of wrapping to a negative sample.
    EXPECT_EQ(output.mixed()[0], 32767);
    a->setVolume(-10000);
    b->setVolume(-10000);
    c->play();
    output.clearMixed();
    output.pump(10);
    EXPECT_EQ(output.mixed()[0], -5);
    // a and b still play but add nothing at -10000, so the sum is -30000 - 30000 - 5, which is
    // held at -32768.
    auto d = constantRing(output, Stereo16, -30000);
    auto e = constantRing(output, Stereo16, -30000);
    output.clearMixed();
    output.pump(1);
    EXPECT_EQ(output.mixed()[0], -32768);
}

TEST(SoftwareMixer, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int volume, pan;
        double left, right;
    };
    // A level of h hundredths scales by 10^(h / 2000): -600 gives 0.501 and -2000 gives 0.1.
    // Positive pan attenuates the left side and negative pan the right, on top of the volume, so
    // {-2000, -2000} leaves 0.1 * 0.1 = 0.01 on the right. Values past the limits are clamped:
    // {500, 20000} behaves like {0, 10000}.
    const std::vector<Case> cases = {
        {0, 0, 1, 1},       {-600, 0, 0.501, 0.501}, {0, 600, 0.501, 1}, {0, -600, 1, 0.501},
        {0, 10000, 0, 1},   {0, -10000, 1, 0},       {-10000, 0, 0, 0},  {-2000, -2000, 0.1, 0.01},
        {500, 20000, 0, 1}, {-20000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        HeadlessAudioOutput output;
        output.play();
        auto ring = constantRing(output, Stereo16, 20000);
        ring->setVolume(c.volume);
        ring->setPan(c.pan);
        output.pump(1);
        EXPECT_NEAR(output.mixed()[0], 20000 * c.left, 20) << c.volume << " " << c.pan;
        EXPECT_NEAR(output.mixed()[1], 20000 * c.right, 20) << c.volume << " " << c.pan;
    }
}

TEST(SoftwareMixer, OutputVolumeAndPanApplyToTheWholeMix) {
    HeadlessAudioOutput output;
    output.play();
    auto ring = constantRing(output, Stereo16, 20000);
    ASSERT_TRUE(output.setVolume(-600));
    ASSERT_TRUE(output.setPan(10000));
    output.pump(1);
    EXPECT_EQ(output.mixed()[0], 0);
    EXPECT_NEAR(output.mixed()[1], 20000 * 0.501, 20);
}

TEST(SoftwareMixer, CursorWrapsAndFollowsTheFrequency) {
    HeadlessAudioOutput output;
    output.play();
    auto ring = output.createBuffer({22050, 1, 8}, 4);
    const std::uint8_t frames[] = {128, 192, 64, 255};
    std::memcpy(ring->lock(0, 4), frames, 4);
    ring->unlock();
    ring->play();
    // Ten output frames use up five ring frames, so frame 0 comes round again and the cursor ends
    // at byte 1. A byte b becomes (b - 128) * 256: 192 gives 16384 and 255 gives 32512.
    output.pump(10);
    // 22050 Hz: every frame twice; mono on both sides; 8-bit centred on 128.
    const std::vector<std::int16_t> expected = {0,     0,      0,      0,      16384,  16384, 16384,
                                                16384, -16384, -16384, -16384, -16384, 32512, 32512,
                                                32512, 32512,  0,      0,      0,      0};
    EXPECT_EQ(output.mixed(), expected);
    EXPECT_EQ(ring->playCursor(), 1);
    ASSERT_TRUE(ring->setFrequency(44100));
    // At 44100 Hz each output frame takes one ring frame: frame 3, then frame 0 after the wrap.
    ASSERT_TRUE(ring->setPlayCursor(3));
    output.clearMixed();
    output.pump(2);
    EXPECT_EQ(output.mixed()[0], 32512);
    EXPECT_EQ(output.mixed()[2], 0);
    EXPECT_FALSE(ring->setPlayCursor(4));
    EXPECT_FALSE(ring->setFrequency(50));
}

TEST(SoftwareMixer, LockedRegionsStayInsideTheRingOneAtATime) {
    HeadlessAudioOutput output;
    // The size is cut to whole 4-byte frames: 402 becomes 400.
    auto ring = output.createBuffer(Stereo16, 402);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->size(), 400);
    EXPECT_EQ(ring->lock(0, 401), nullptr);
    EXPECT_EQ(ring->lock(-4, 8), nullptr);
    EXPECT_EQ(ring->lock(8, 0), nullptr);
    // The refused locks above left nothing held, so there is nothing to unlock.
    EXPECT_FALSE(ring->unlock());
    ASSERT_NE(ring->lock(396, 4), nullptr);
    EXPECT_EQ(ring->lock(0, 4), nullptr);
    EXPECT_TRUE(ring->unlock());
    EXPECT_NE(ring->lock(0, 400), nullptr);
}

TEST(SoftwareMixer, WrittenBytesReachTheRingOnlyAtUnlock) {
    HeadlessAudioOutput output;
    output.play();
    auto ring = constantRing(output, Stereo16, 100, 4);
    std::uint8_t* region = ring->lock(0, 16);
    std::memset(region, 0, 16);
    output.pump(1);
    EXPECT_EQ(output.mixed()[0], 100);
    ring->unlock();
    output.pump(1);
    // mixed() was not cleared, so index 2 is the left sample of the second pumped frame.
    EXPECT_EQ(output.mixed()[2], 0);
}

TEST(SoftwareMixer, ClosedOutputMakesNothingAndStoppedOutputIsSilent) {
    HeadlessAudioOutput closed(false);
    EXPECT_EQ(closed.createBuffer(Stereo16, 400), nullptr);
    EXPECT_FALSE(closed.play());
    EXPECT_FALSE(closed.setVolume(0));

    HeadlessAudioOutput output;
    EXPECT_EQ(output.createBuffer({44100, 3, 16}, 600), nullptr);
    EXPECT_EQ(output.createBuffer({44100, 2, 24}, 600), nullptr);
    EXPECT_EQ(output.createBuffer(Stereo16, 3), nullptr);
    auto ring = constantRing(output, Stereo16, 100);
    // The ring plays but the output was not started: five frames of zeros are delivered and the
    // cursor stays put.
    output.pump(5);
    EXPECT_EQ(output.mixed(), std::vector<std::int16_t>(10, 0));
    EXPECT_EQ(ring->playCursor(), 0);
}
