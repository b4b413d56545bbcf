/*
 * Follows sound from source to mixed sample: a channel reads its queued sources into a ring, and
 * the output mixes that ring while sound.run(seconds) advances time. isFinished() turns true once
 * the sources have run out, isPlayedOut() only after the ring has drained too, and several tests
 * depend on that gap. Expected samples come from patternLeft() and patternRight(), so a dropped,
 * repeated or shifted frame shows up at its index. The last test swaps the manual advance for real
 * threads.
 */
#include "audio/SoundChannel.h"
#include "AudioFolderTest.h"
#include "FrameSource.h"
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Stereo frames that never repeat within a period and are never silent.
std::int16_t patternLeft(int frame) {
    // Left runs from 1 to 997 and right from -1 to -1009. Both periods are prime, so a left/right
    // pair recurs only after 997 * 1009 = 1005973 frames.
    return static_cast<std::int16_t>(frame % 997 + 1);
}
std::int16_t patternRight(int frame) {
    return static_cast<std::int16_t>(-(frame % 1009) - 1);
}

std::unique_ptr<FrameSource> patternSource(int frames) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(patternLeft(i));
        samples.push_back(patternRight(i));
    }
    return std::make_unique<FrameSource>(FrameSource::fromSamples(HeadlessSound::Format, samples));
}

class SoundChannelTest : public AudioFolderTest {};

} // namespace

TEST(SoundChannelMapping, VolumeAndPanInHundredthsOfADecibel) {
    // Going from 100 to 50 costs 1500 hundredths, or 15 dB, and 1 already reaches -10000, the
    // level the mixer renders as silence.
    const std::vector<std::pair<int, int>> volumes = {
        {100, -32}, {50, -1532}, {10, -5016}, {1, -10000}, {0, -10000}};
    for (const auto& [percent, hundredths] : volumes) {
        EXPECT_EQ(SoundChannel::volumeToHundredths(percent), hundredths) << percent;
    }
    // These rows lie on 78 * pan - 10000: 128 gives 9984 - 10000 = -16, and 256 gives 9968, just
    // short of 10000.
    const std::vector<std::pair<int, int>> pans = {{0, -10000}, {128, -16}, {256, 9968}};
    for (const auto& [pan, hundredths] : pans) {
        EXPECT_EQ(SoundChannel::panToHundredths(pan), hundredths) << pan;
    }
}

TEST_F(SoundChannelTest, VolumeAndPanReachTheOutput) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    channel->setVolume(50);
    channel->setPan(0);
    // The getters return the converted hundredths, not the percentage and pan that were set.
    EXPECT_EQ(channel->volume(), -1532);
    EXPECT_EQ(channel->pan(), -10000);
}

TEST_F(SoundChannelTest, VolumeZeroIsSilence) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    // 20000 frames last 0.45 s, longer than the 0.2 s run, so the zeros come from the volume and
    // not from a source that has ended.
    channel->addSource(patternSource(20000));
    channel->setVolume(0);
    channel->play();
    sound.run(0.2);
    for (std::int16_t sample : sound.output.mixed()) {
        ASSERT_EQ(sample, 0);
    }
}

TEST_F(SoundChannelTest, LoopingStreamRewindsWithoutAGap) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    auto source = patternSource(7000);
    // The channel takes ownership, but moving a unique_ptr leaves the object where it is, so this
    // reference holds while the channel keeps the source.
    FrameSource& watched = *source;
    channel->addSource(std::move(source));
    channel->setLooping(true);
    channel->play();
    sound.run(2.0);
    ASSERT_EQ(sound.frames(), 88200);
    for (int frame = 0; frame < sound.frames(); ++frame) {
        ASSERT_EQ(sound.left(frame), patternLeft(frame % 7000)) << "frame " << frame;
        ASSERT_EQ(sound.right(frame), patternRight(frame % 7000)) << "frame " << frame;
    }
    // 88200 / 7000 = 12.6, so twelve passes have ended. The channel fills ahead of the output and
    // may have rewound more often.
    EXPECT_GE(watched.rewinds, 12);
    EXPECT_FALSE(channel->isFinished());
}

TEST_F(SoundChannelTest, NonLoopingStreamPlaysOutThenStops) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    channel->addSource(patternSource(5000));
    channel->play();
    EXPECT_FALSE(channel->isFinished());
    // 5000 frames last 0.113 s, so by 0.3 s the sound itself is over and the output is working
    // through silence.
    sound.run(0.3);
    // The sources ran out at the first fill, but the ring still sounds until it has drained.
    EXPECT_TRUE(channel->isFinished());
    EXPECT_FALSE(channel->isPlayedOut());
    sound.run(0.7);
    EXPECT_TRUE(channel->isPlayedOut());
    for (int frame = 0; frame < sound.frames(); ++frame) {
        const bool inSound = frame < 5000;
        ASSERT_EQ(sound.left(frame), inSound ? patternLeft(frame) : 0) << "frame " << frame;
    }
    // Stopped: the ring is not played any more.
    const int before = sound.frames();
    sound.run(0.1);
    EXPECT_EQ(sound.frames(), before + 4410);
}

TEST_F(SoundChannelTest, PlayWhileDrainingReadsTheSourcesAgain) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    channel->addSource(patternSource(5000));
    channel->play();
    sound.run(0.3);
    ASSERT_TRUE(channel->isFinished());
    channel->addSource(patternSource(3000));
    channel->play();
    EXPECT_FALSE(channel->isFinished());
    sound.run(1.5);
    EXPECT_TRUE(channel->isPlayedOut());
    // The first source was rewound when it ended, so both play after the silence.
    int sounding = 0;
    for (int frame = 5000; frame < sound.frames(); ++frame) {
        sounding += sound.left(frame) != 0 ? 1 : 0;
    }
    // 5000 + 3000 frames. Counting non-zero samples is exact because the pattern has no zero, and
    // starting at frame 5000 leaves out the first pass.
    EXPECT_EQ(sounding, 8000);
}

TEST_F(SoundChannelTest, LoopingSourceThatYieldsNothingEnds) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    auto empty = std::make_unique<FrameSource>(HeadlessSound::Format, std::vector<std::uint8_t>{});
    FrameSource& watched = *empty;
    channel->addSource(std::move(empty));
    channel->setLooping(true);
    channel->play();
    sound.run(0.01);
    EXPECT_TRUE(channel->isFinished());
    // One rewind is tried and, as it brings no frames, the channel ends. Rewinding for as long as
    // looping is set would never fill the ring.
    EXPECT_EQ(watched.rewinds, 1);
    sound.run(1.0);
    EXPECT_TRUE(channel->isPlayedOut());
}

TEST_F(SoundChannelTest, LoopingSourceThatDriesUpAfterARewindEnds) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    auto source = patternSource(300);
    source->yieldsOnce = true;
    channel->addSource(std::move(source));
    channel->setLooping(true);
    channel->play();
    sound.run(1.0);
    EXPECT_TRUE(channel->isPlayedOut());
    EXPECT_EQ(sound.left(299), patternLeft(299));
    EXPECT_EQ(sound.left(300), 0);
}

TEST_F(SoundChannelTest, QueuedSourcesFollowEachOther) {
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    channel->addSource(patternSource(1000));
    channel->addSource(patternSource(2000));
    channel->play();
    sound.run(0.1);
    EXPECT_EQ(sound.left(999), patternLeft(999));
    // patternLeft(1000) would be 4, so the 1 expected here shows that the second source starts at
    // its own first frame, directly after the last frame of the first.
    EXPECT_EQ(sound.left(1000), patternLeft(0));
    EXPECT_EQ(sound.left(2999), patternLeft(1999));
    EXPECT_EQ(sound.left(3000), 0);
}

TEST_F(SoundChannelTest, InertDeviceWithoutOutput) {
    HeadlessSound sound(false);
    EXPECT_FALSE(sound.device().hasOutput());
    EXPECT_FALSE(sound.device().setVolume(0));
    // A channel is still made without an output, and it accepts sources and play(), so callers
    // need no special case.
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    channel->addSource(patternSource(100));
    channel->play();
    sound.run(0.1);
    EXPECT_TRUE(channel->isPlayedOut());
    for (std::int16_t sample : sound.output.mixed()) {
        ASSERT_EQ(sample, 0);
    }
}

// The mixer thread services channels while the main thread makes and destroys them.
TEST_F(SoundChannelTest, ChannelsComeAndGoWhileTheMixerThreadRuns) {
    HeadlessAudioOutput output;
    SoundDevice device(HeadlessSound::Format, output);
    std::atomic<bool> done{false};
    std::atomic<bool> heard{false};
    // Until the join below, checks use EXPECT and not ASSERT: an early return would destroy a
    // joinable std::thread, which terminates the program.
    std::thread pump([&] {
        while (!done) {
            output.pump(64);
            for (const std::int16_t sample : output.mixed()) {
                // Latches on the first non-zero sample. mixed() and clearMixed() are used by this
                // thread alone; the main thread reads just the atomic.
                heard = heard || sample != 0;
            }
            output.clearMixed();
        }
    });
    std::vector<std::unique_ptr<SoundChannel>> kept;
    for (int i = 0; i < 40; ++i) {
        auto channel = device.createChannel(HeadlessSound::Format, 8000);
        channel->addSource(patternSource(500 + i * 37));
        channel->setLooping(i % 2 == 0);
        channel->play();
        // Waits 0, 7 or 14 ms, so some channels are stopped right after play() and others once the
        // mixer thread has had time to reach them.
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 * 7));
        channel->setVolume(i);
        channel->stop();
        if (i % 10 == 0) {
            kept.push_back(std::move(channel));
        }
    }
    // One that keeps playing: the mixer thread starts it and it reaches the output.
    kept.push_back(device.createChannel(HeadlessSound::Format, 8000));
    kept.back()->addSource(patternSource(5000));
    kept.back()->setLooping(true);
    kept.back()->play();
    // The channels for i = 0, 10, 20 and 30 plus the one just added make five; the other 36 were
    // destroyed at the end of their iteration.
    EXPECT_EQ(device.channelCount(), kept.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!heard && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(heard);
    // Destroys a channel that is still playing while the output is being pumped.
    kept.clear();
    EXPECT_EQ(device.channelCount(), 0u);
    done = true;
    pump.join();
}
