/*
 * Plays effects and streams through SoundPlayer on a headless device and checks the mixed frames,
 * the player's effect count or the log. A test first writes its .wav and .ogg files, then makes a
 * HeadlessSound and a player; run() moves the output on by a number of seconds, and left() and
 * right() read the frames it produced. The later tests end, replace or leave out the device,
 * because the player depends on whichever device is current.
 */
#include "audio/SoundPlayer.h"
#include "AudioFolderTest.h"
#include "OggWriter.h"
#include "WaveFile.h"
#include "audio/SoundChannel.h"
#include <cmath>
#include <optional>

namespace {

constexpr int EffectFrames = 13230; // 0.3 s

// A constant value on both sides makes the expected mix a plain sum that does not depend on the
// position within the effect.
std::string effect(std::int16_t value) {
    return WaveFile()
        .header()
        .format(44100, 2, 4, 16)
        .data(WaveFile::constantFrames(EffectFrames, value))
        .bytes();
}

// What a sample value becomes on the left side at volume 100 and pan 128 (-32 hundredths of a decibel).
double leftAtFullVolume(double value) {
    // Hundredths of a decibel are divided by 100 for decibels and by 20 for amplitude, hence 2000.
    // The factor is about 0.964, so 1000 becomes about 964 and 3000 about 2891.
    return value * std::pow(10.0, -32 / 2000.0);
}

class SoundPlayerTest : public AudioFolderTest {};

} // namespace

TEST_F(SoundPlayerTest, TwoEffectsStartedATenthApartBothPlayToTheirEnd) {
    writeFile("first.wav", effect(1000));
    writeFile("second.wav", effect(3000));
    HeadlessSound sound;
    SoundPlayer player;
    ASSERT_TRUE(player.play("first", 100, 128));
    // A tenth of a second is 4410 frames, so the second effect covers frames 4410 to 17639 and
    // overlaps the first up to frame 13229.
    sound.run(0.1);
    ASSERT_TRUE(player.play("second", 100, 128));
    sound.run(1.5);

    // The margin of 2 leaves room for rounding when the effects are scaled and added as integers.
    const auto near = [](double actual, double expected) { return std::abs(actual - expected) <= 2; };
    // First alone, then both together until the first ends at 0.3 s, then the second alone.
    EXPECT_TRUE(near(sound.left(2000), leftAtFullVolume(1000)));
    // Starts 10 frames after the second effect begins and samples every 50th frame of the overlap,
    // where about 964 + 2891 = 3855 is expected.
    for (int frame = 4410 + 10; frame < EffectFrames; frame += 50) {
        ASSERT_TRUE(near(sound.left(frame), leftAtFullVolume(1000) + leftAtFullVolume(3000)))
            << frame << ": " << sound.left(frame);
    }
    EXPECT_TRUE(near(sound.left(EffectFrames + 100), leftAtFullVolume(3000)));
    EXPECT_TRUE(near(sound.left(4410 + EffectFrames - 100), leftAtFullVolume(3000)));
    EXPECT_EQ(sound.left(4410 + EffectFrames + 100), 0);
    // The right side is 16 hundredths quieter than the left at pan 128.
    EXPECT_LT(sound.right(2000), sound.left(2000));
}

TEST_F(SoundPlayerTest, PlayedOutEffectsAreDestroyedByTheNextPlay) {
    writeFile("click.wav", effect(500));
    HeadlessSound sound;
    SoundPlayer player;
    ASSERT_TRUE(player.play("click", 100, 128));
    sound.run(0.1);
    ASSERT_TRUE(player.play("click", 100, 128));
    // The first effect lasts 0.3 s and only 0.1 s has passed, so the second play must keep it.
    EXPECT_EQ(player.effectCount(), 2u);
    sound.run(1.5);
    // Both earlier effects have ended by now. This play drops them and adds its own, which leaves
    // one.
    ASSERT_TRUE(player.play("click", 100, 128));
    EXPECT_EQ(player.effectCount(), 1u);
}

TEST_F(SoundPlayerTest, WaveFirstThenOggThenNothing) {
    const auto ogg = encodeOgg(
        22050, 1, 4000, [](int frame, int) { return static_cast<float>(0.3 * std::sin(frame * 0.05)); });
    writeFile("both.wav", effect(100));
    writeFile("both.ogg", ogg);
    writeFile("music.ogg", ogg);
    // A valid header and format but no data chunk: the wave gives no data, so the player has to
    // turn to hollow.ogg.
    writeFile("hollow.wav", WaveFile().header().format(44100, 2, 4, 16).bytes());
    writeFile("hollow.ogg", ogg);
    writeFile("broken.ogg", "not an ogg file");
    HeadlessSound sound;
    SoundPlayer player;
    EXPECT_TRUE(player.play("both", 100, 128));
    // Opening an ogg logs its bitstream, so no such line means that both.wav was chosen.
    EXPECT_EQ(occurrences(log(), "Bitstream is"), 0);
    EXPECT_TRUE(player.play("hollow", 100, 128));
    EXPECT_EQ(occurrences(log(), "Bitstream is 1 channel 22050 Hz"), 1);
    EXPECT_FALSE(player.play("broken", 100, 128));
    EXPECT_FALSE(player.play("absent", 100, 128));
    // The two failed plays have left no effect behind.
    EXPECT_EQ(player.effectCount(), 2u);

    auto music = player.openStream("music");
    ASSERT_NE(music, nullptr);
    // A stream that has only been opened, not started, reports itself as finished.
    EXPECT_TRUE(music->isFinished());
    EXPECT_EQ(player.openStream("absent"), nullptr);
}

TEST_F(SoundPlayerTest, WavesTheMixerCannotPlayFallBackToTheOggOfTheSameName) {
    const auto ogg = encodeOgg(
        22050, 1, 4000, [](int frame, int) { return static_cast<float>(0.3 * std::sin(frame * 0.05)); });
    writeFile("float.wav", WaveFile::floatingPoint());
    writeFile("float.ogg", ogg);
    writeFile("ulaw.wav", WaveFile::muLaw());
    writeFile("ulaw.ogg", ogg);
    writeFile("theme.wav", WaveFile::muLaw());
    writeFile("theme.ogg", ogg);
    HeadlessSound sound;
    SoundPlayer player;

    // The float file holds silence; what sounds is the tune.
    ASSERT_TRUE(player.play("float", 100, 128));
    sound.run(0.1);
    int loudest = 0;
    for (int frame = 0; frame < sound.frames(); ++frame) {
        loudest = std::max(loudest, std::abs(static_cast<int>(sound.left(frame))));
    }
    // The tune's sine peaks at 0.3 of full scale, near 9800 in 16 bits, so 1000 is far above
    // silence and far below the expected peak.
    EXPECT_GT(loudest, 1000);
    ASSERT_TRUE(player.play("ulaw", 100, 128));
    EXPECT_NE(player.openStream("theme"), nullptr);

    // Each refusal is followed at once by the opening of the tune.
    const std::string text = log();
    for (const char* refusal : {"float.wav refused: format tag 3", "ulaw.wav refused: format tag 7",
                                "theme.wav refused: format tag 7"}) {
        EXPECT_EQ(occurrences(text, std::string("Info:Sound file ") + refusal +
                                        " is not PCM\r\nInfo:TITLE=test tune\n"),
                  1)
            << refusal << ": " << text;
    }
    // A refused wave with an ogg to fall back on is logged as information, not as an error.
    EXPECT_EQ(occurrences(text, "Error:"), 0) << text;
}

TEST_F(SoundPlayerTest, NothingPlaysWithoutAUsableDevice) {
    writeFile("click.wav", effect(500));
    {
        // No device exists in this block. Further down there is one, but it was created as
        // unusable, and the player must answer the same way.
        SoundPlayer player;
        EXPECT_FALSE(player.play("click", 100, 128));
        EXPECT_EQ(player.openStream("click"), nullptr);
    }
    HeadlessSound inert(false);
    SoundPlayer player;
    EXPECT_FALSE(player.play("click", 100, 128));
    EXPECT_EQ(player.openStream("click"), nullptr);
}

TEST_F(SoundPlayerTest, TheServicesDeviceStopsItsOutputWhenTheServicesEnd) {
    EXPECT_EQ(SoundDevice::instance(), nullptr);
    SoundDevice& device = services().startSound();
    EXPECT_EQ(SoundDevice::instance(), &device);
    // The headless audio belongs to the fixture and not to the services, so it can still be asked
    // after they have ended.
    EXPECT_TRUE(headless_.audio->isPlaying());
    endServices();
    EXPECT_EQ(SoundDevice::instance(), nullptr);
    EXPECT_FALSE(headless_.audio->isPlaying());
}

// The player asks for the current device at each use, so one that ended while the player lives
// is never used again; a player made without a device stays silent.
TEST_F(SoundPlayerTest, APlayerFollowsTheCurrentDevice) {
    writeFile("click.wav", effect(500));
    {
        SoundPlayer silent;
        HeadlessSound sound;
        EXPECT_FALSE(silent.play("click", 100, 128));
        EXPECT_EQ(silent.openStream("click"), nullptr);
    }
    // Declared before the player so that it is destroyed after it: locals go in reverse order, and
    // the player then ends while its device still exists.
    std::optional<HeadlessSound> later;
    auto first = std::make_unique<HeadlessSound>();
    SoundPlayer player;
    // Ends the device the player was made with while the player lives on.
    first.reset();
    EXPECT_FALSE(player.play("click", 100, 128));
    EXPECT_EQ(player.openStream("click"), nullptr);
    later.emplace();
    ASSERT_TRUE(player.play("click", 100, 128));
    later->run(0.1);
    EXPECT_NE(later->left(100), 0);
    EXPECT_NE(player.openStream("click"), nullptr);
}
