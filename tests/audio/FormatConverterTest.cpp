/*
 * Checks how FormatConverter turns source frames into a requested rate, channel count and sample
 * size. A test hands it a FrameSource through setSource(), pulls output with read() and compares
 * samples. Most rate tests use frames that carry their own index, so the output tells which source
 * frame was played. The position counts in 1024ths of a source frame and must survive both the
 * cutting of reads and a change of source.
 */
#include "audio/FormatConverter.h"
#include "FrameSource.h"
#include <gtest/gtest.h>
#include <tuple>

namespace {

constexpr AudioFormat Device{44100, 2, 16};

// For 16-bit formats only, since the buffer holds 16-bit samples. It starts filled with -1 and is
// cut to the frames produced, so a result of zero or less gives an empty vector.
std::vector<std::int16_t> readSamples(FormatConverter& converter, const AudioFormat& format, int frames,
                                      int& produced) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * format.channels), -1);
    produced = converter.read(reinterpret_cast<std::uint8_t*>(samples.data()), format, frames);
    samples.resize(static_cast<std::size_t>(std::max(produced, 0) * format.channels));
    return samples;
}

// 16-bit stereo frames that carry their own index: left the low 15 bits, right the rest.
FrameSource indexedSource(int rate, int first, int count) {
    std::vector<std::int16_t> samples;
    for (int i = first; i < first + count; ++i) {
        samples.push_back(static_cast<std::int16_t>(i & 0x7fff));
        samples.push_back(static_cast<std::int16_t>(i >> 15));
    }
    return FrameSource::fromSamples({rate, 2, 16}, samples);
}

// Undoes the split made by indexedSource. Frame 40000 is stored as left 7232 and right 1, and 7232
// | 1 << 15 is 40000 again. Keeping 15 bits on the left leaves that sample non-negative, so no
// sign bits spill into the result.
int indexOf(const std::vector<std::int16_t>& samples, std::size_t frame) {
    return samples[2 * frame] | samples[2 * frame + 1] << 15;
}

} // namespace

TEST(FormatConverter, Mono8BitAt22050PlaysEachFrameTwiceOnBothSides) {
    FrameSource source({22050, 1, 8}, {128, 255, 0});
    FormatConverter converter;
    converter.setSource(&source);
    int produced = 0;
    const auto samples = readSamples(converter, Device, 10, produced);
    ASSERT_EQ(produced, 6);
    // A byte of 128 is silence. 255 lies 127 above it, halves to 63 for each side and becomes 63 *
    // 256 = 16128; 0 lies 128 below and becomes -64 * 256 = -16384. The step is 512, half a frame,
    // so three frames give six of the ten asked for.
    const std::vector<std::int16_t> expected = {0,     0,     0,      0,      16128,  16128,
                                                16128, 16128, -16384, -16384, -16384, -16384};
    EXPECT_EQ(samples, expected);
    EXPECT_EQ(readSamples(converter, Device, 10, produced).size(), 0u);
}

TEST(FormatConverter, MatchingFormatsPassStraightThrough) {
    const std::vector<std::int16_t> frames = {1, -2, 300, -400, 32767, -32768};
    FrameSource source = FrameSource::fromSamples(Device, frames);
    FormatConverter converter;
    converter.setSource(&source);
    int produced = 0;
    EXPECT_EQ(readSamples(converter, Device, 5, produced), frames);
    EXPECT_EQ(produced, 3);
    // One plain read of exactly what was asked: nothing was staged.
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(source.requested, 5);
}

TEST(FormatConverter, NoSourceOrUnplayableFormatGivesNothing) {
    FormatConverter converter;
    int produced = -1;
    readSamples(converter, Device, 4, produced);
    EXPECT_EQ(produced, 0);
    // The 60 bytes hold ten whole frames, so the empty result comes from the three channels and
    // not from missing data.
    FrameSource wide({44100, 3, 16}, std::vector<std::uint8_t>(60));
    converter.setSource(&wide);
    readSamples(converter, Device, 4, produced);
    EXPECT_EQ(produced, 0);
}

// Frame k of the output plays source frame floor((P0 + k * step) / 1024), however the reads are cut.
class RateSteps : public testing::TestWithParam<std::tuple<int, std::vector<int>>> {};

TEST_P(RateSteps, OutputFrameKPlaysTheSourceFrameOfItsPosition) {
    const auto& [rate, reads] = GetParam();
    // Integer division drops the remainder: 48000 gives 1114, 96000 gives 2229, and 11025 gives
    // exactly 256.
    const std::int64_t step = std::int64_t{rate} * 1024 / 44100;
    FrameSource source = indexedSource(rate, 0, 60000);
    FormatConverter converter;
    converter.setSource(&source);
    // k runs on across the reads, so a fraction lost between two of them would show as a wrong
    // index.
    std::int64_t k = 0;
    for (int count : reads) {
        int produced = 0;
        const auto samples = readSamples(converter, Device, count, produced);
        ASSERT_EQ(produced, count);
        for (int i = 0; i < count; ++i, ++k) {
            ASSERT_EQ(indexOf(samples, static_cast<std::size_t>(i)), k * step / 1024) << "output frame " << k;
        }
    }
}

// The reads are cut to end inside source frames. At 11025 the first six outputs reach 6 * 256 =
// 1536, halfway through source frame 1, so the next read must begin with frame 1 again.
INSTANTIATE_TEST_SUITE_P(FormatConverter, RateSteps,
                         testing::Values(std::make_tuple(11025, std::vector<int>{6, 10, 1, 3, 4096}),
                                         std::make_tuple(22050, std::vector<int>{7, 5000, 1}),
                                         std::make_tuple(48000, std::vector<int>{1, 2, 997, 4096, 3000}),
                                         std::make_tuple(96000, std::vector<int>{1, 1, 2000, 5})));

TEST(FormatConverter, At48000ThePositionAfter44100FramesIs47975AndAFraction) {
    FrameSource source = indexedSource(48000, 0, 50000);
    FormatConverter converter;
    converter.setSource(&source);
    int produced = 0;
    // The last read is shortened to land on exactly 44100 frames. The check for progress also
    // keeps the loop from running forever.
    for (int done = 0; done < 44100; done += produced) {
        readSamples(converter, Device, std::min(1234, 44100 - done), produced);
        ASSERT_GT(produced, 0);
    }
    // 44100 * 1114 = 47975 * 1024 + 1000: the next frame is still inside source frame 47975.
    const auto next = readSamples(converter, Device, 1, produced);
    ASSERT_EQ(produced, 1);
    EXPECT_EQ(indexOf(next, 0), 47975);
    // One step more (1114) passes over source frame 47976.
    EXPECT_EQ(indexOf(readSamples(converter, Device, 1, produced), 0), 47977);
}

TEST(FormatConverter, SourceEndingMidReadGivesWhatCouldBeProduced) {
    FrameSource source({22050, 1, 8}, std::vector<std::uint8_t>(100, 200));
    FormatConverter converter;
    converter.setSource(&source);
    int produced = 0;
    readSamples(converter, Device, 1000, produced);
    // Each of the 100 source frames plays twice at 22050.
    EXPECT_EQ(produced, 200);
}

// The fraction and the frames already stepped over carry into the next source: the output is
// that of one source holding both.
TEST(FormatConverter, PositionCarriesAcrossSources) {
    for (int rate : {27563, 48000, 11025}) {
        const std::int64_t step = std::int64_t{rate} * 1024 / 44100;
        FrameSource first = indexedSource(rate, 0, 5);
        // Indices go on from 5, where the first source ends, so one formula covers the joined
        // output. At 48000, output frame 5 lies at 5570 / 1024, which is 450 / 1024 into the
        // second source's first frame.
        FrameSource second = indexedSource(rate, 5, 400);
        FormatConverter converter;
        converter.setSource(&first);
        int produced = 0;
        auto samples = readSamples(converter, Device, 100, produced);
        ASSERT_LT(produced, 100);
        converter.setSource(&second);
        int more = 0;
        const auto rest = readSamples(converter, Device, 100, more);
        samples.insert(samples.end(), rest.begin(), rest.end());
        for (std::size_t k = 0; k < samples.size() / 2; ++k) {
            ASSERT_EQ(indexOf(samples, k), static_cast<std::int64_t>(k) * step / 1024)
                << rate << " frame " << k;
        }
    }
}

// A source of another format cannot use the staged frames, but the fraction and the frames the
// position has already stepped past still carry: its frame j plays where the position says.
TEST(FormatConverter, PositionCarriesIntoASourceOfAnotherFormat) {
    const std::vector<std::pair<int, int>> rates = {
        {22050, 11025}, {48000, 11025}, {96000, 22050}, {11025, 48000}};
    for (const auto& [firstRate, secondRate] : rates) {
        const std::int64_t firstStep = std::int64_t{firstRate} * 1024 / 44100;
        const std::int64_t secondStep = std::int64_t{secondRate} * 1024 / 44100;
        FrameSource first = indexedSource(firstRate, 0, 5);
        FrameSource second = indexedSource(secondRate, 5, 400);
        FormatConverter converter;
        converter.setSource(&first);
        int produced = 0;
        const auto head = readSamples(converter, Device, 100, produced);
        ASSERT_LT(produced, 100);
        // How far the position has run past the five frames of the first source, in 1024ths of a
        // frame. From 96000 to 22050 with three frames out it is 3 * 2229 - 5120 = 1567, more than
        // a whole frame, so the second source starts at index 6 instead of 5.
        const std::int64_t carried = produced * firstStep - 5 * 1024;
        converter.setSource(&second);
        int more = 0;
        const auto rest = readSamples(converter, Device, 100, more);
        ASSERT_EQ(more, 100) << firstRate << " to " << secondRate;
        for (std::size_t j = 0; j < 100; ++j) {
            ASSERT_EQ(indexOf(rest, j), 5 + (carried + static_cast<std::int64_t>(j) * secondStep) / 1024)
                << firstRate << " to " << secondRate << " frame " << j;
        }
    }
    // Twenty bytes are ten mono frames. They give 20 outputs at 22050, ending on a whole frame
    // with nothing to carry, and then 40 at 11025.
    FrameSource mono22050({22050, 1, 16}, std::vector<std::uint8_t>(20));
    FrameSource mono11025({11025, 1, 16}, std::vector<std::uint8_t>(20));
    FormatConverter converter;
    converter.setSource(&mono22050);
    int produced = 0;
    readSamples(converter, Device, 100, produced);
    EXPECT_EQ(produced, 20);
    converter.setSource(&mono11025);
    readSamples(converter, Device, 100, produced);
    EXPECT_EQ(produced, 40);
}

// One source frame and the samples of the single output frame it should give.
struct Conversion {
    AudioFormat source;
    std::vector<std::uint8_t> frame;
    int destinationChannels;
    std::vector<std::int16_t> expected;
};

TEST(FormatConverter, SampleConversionTable) {
    const auto bytes16 = [](std::int16_t left, std::int16_t right) {
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &left, 2);
        std::memcpy(bytes.data() + 2, &right, 2);
        return bytes;
    };
    auto mono16 = bytes16(-3, 0);
    mono16.resize(2);
    // Halving a 16-bit or widened sample rounds towards zero: -3 becomes -1, and -3 with -2
    // averages to -2. Two 8-bit channels are averaged as unsigned bytes before the 128 is taken
    // off: 0 and 1 give 0, hence -128 * 256.
    const std::vector<Conversion> cases = {
        {{44100, 1, 8}, {1}, 1, {(1 - 128) * 256}},
        {{44100, 1, 8}, {1}, 2, {-63 * 256, -63 * 256}},
        {{44100, 2, 8}, {0, 1}, 1, {-128 * 256}},
        {{44100, 2, 8}, {255, 3}, 1, {(129 - 128) * 256}},
        {{44100, 2, 8}, {255, 3}, 2, {127 * 256, -125 * 256}},
        {{22050, 1, 16}, mono16, 1, {-3}},
        {{44100, 1, 16}, mono16, 2, {-1, -1}},
        {{44100, 2, 16}, bytes16(-3, -2), 1, {-2}},
        {{22050, 2, 16}, bytes16(-3, 32767), 2, {-3, 32767}},
    };
    for (const Conversion& c : cases) {
        FrameSource source(c.source, c.frame);
        FormatConverter converter;
        converter.setSource(&source);
        int produced = 0;
        // Only the first frame is read, at position zero, so the 22050 rows give the plain
        // converted values.
        const auto samples = readSamples(converter, {44100, c.destinationChannels, 16}, 1, produced);
        EXPECT_EQ(samples, c.expected)
            << c.source.channels << " channels, " << c.source.bits << " bits to " << c.destinationChannels;
    }
}

TEST(FormatConverter, EightBitDestinationKeepsTheHighByte) {
    FrameSource source = FrameSource::fromSamples({22050, 1, 16}, {-32768, 0, 32767});
    FormatConverter converter;
    converter.setSource(&source);
    std::vector<std::uint8_t> out(6);
    ASSERT_EQ(converter.read(out.data(), {44100, 1, 8}, 6), 6);
    // The high byte is moved up by 128 to make it unsigned: -32768 gives 0, 0 gives 128 and 32767
    // gives 127 + 128 = 255. Each appears twice because the source runs at half the rate.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 128, 128, 255, 255}));
}
