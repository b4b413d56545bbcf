/*
 * Encodes short signals to Ogg Vorbis, decodes them with OggSource and compares the frames, the
 * format and the log text with what went in. The source takes its bytes from a ByteStream or, by
 * name, from a file in the test's folder, and decodeAll drains it in blocks. Damaged input is cut
 * from encoded data or built page by page with libogg, so that it fails at a chosen step. The
 * looping tests play a source through a SoundChannel on a headless device. Loops that check the
 * log restart the services for each case, so that counts start from an empty log.
 */
#include "audio/OggSource.h"
#include "AudioFolderTest.h"
#include "ByteStream.h"
#include "OggWriter.h"
#include "WaveFile.h"
#include "audio/SoundChannel.h"
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// The sample of a sine wave at time frame / rate. It serves both as input for the encoder and as
// the reference the decoded samples are measured against.
float tone(int frame, int rate, double hertz, double amplitude) {
    return static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hertz * frame / rate));
}

// Reads 1000 frames at a time until a block comes back short or empty: 22050 frames take 22 full
// blocks and one of 50. A short block in mid-stream would lose the rest, so the size checks in the
// tests also show that read fills its blocks up to the end of the data.
std::vector<std::int16_t> decodeAll(OggSource& source, int channels) {
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> block(static_cast<std::size_t>(1000 * channels));
    int got = 0;
    while ((got = source.read(reinterpret_cast<std::uint8_t*>(block.data()), 1000)) > 0) {
        // read counts frames while the vector holds samples, so a stereo block of 1000 frames adds
        // 2000 values.
        samples.insert(samples.end(), block.begin(), block.begin() + got * channels);
        if (got < 1000) {
            break;
        }
    }
    return samples;
}

class OggSourceTest : public AudioFolderTest {};

} // namespace

TEST(OggSourceSamples, FloatToSixteenBits) {
    struct Case {
        float value;
        std::int16_t expected;
        bool clipped;
    };
    // The scale is 32767 and the fraction is cut towards zero: 0.5 gives 16383.5 and so 16383, and
    // -0.00001 gives about -0.33 and so 0, not -1. Full scale on either side is not clipping, so
    // -32768 comes only from a value below the range. NaN becomes silence without counting as
    // clipped.
    const std::vector<Case> cases = {
        {1.0f, 32767, false},
        {1.5f, 32767, true},
        {-1.0f, -32767, false},
        {-1.5f, -32768, true},
        {0.5f, 16383, false},
        {-0.00001f, 0, false},
        {0.0f, 0, false},
        {std::numeric_limits<float>::infinity(), 32767, true},
        {std::numeric_limits<float>::quiet_NaN(), 0, false},
    };
    for (const Case& c : cases) {
        bool clipped = false;
        EXPECT_EQ(OggSource::toSample(c.value, clipped), c.expected) << c.value;
        EXPECT_EQ(clipped, c.clipped) << c.value;
    }
}

TEST_F(OggSourceTest, Mono22050StreamReportsItsFormatAndDecodesEveryFrame) {
    writeFile("tune.ogg",
              encodeOgg(22050, 1, 22050, [](int frame, int) { return tone(frame, 22050, 440, 0.5); }));
    OggSource source("tune");
    ASSERT_TRUE(source.isReady());
    EXPECT_EQ(source.format(), (AudioFormat{22050, 1, 16}));
    const auto samples = decodeAll(source, 1);
    EXPECT_EQ(samples.size(), 22050u);
    // Lossy, but still the tone: compare with the signal away from the edges.
    double error = 0;
    // The mean error is taken sample against sample, so it also shows that decoding adds no delay:
    // a shift of a single frame would give a mean of about 0.04 for this tone, twice the limit.
    for (int i = 1000; i < 21000; ++i) {
        error += std::abs(samples[static_cast<std::size_t>(i)] / 32767.0 - tone(i, 22050, 440, 0.5));
    }
    EXPECT_LT(error / 20000, 0.02);
    const std::string text = log();
    EXPECT_NE(text.find("Info:TITLE=test tune\n"), std::string::npos);
    EXPECT_NE(text.find("Info:\nBitstream is 1 channel 22050 Hz\n"), std::string::npos);
    EXPECT_NE(text.find("Info:Encoded by: Xiph.Org libVorbis"), std::string::npos);
    // The data ended: the decoder is gone and nothing more comes.
    std::vector<std::int16_t> more(100);
    EXPECT_EQ(source.read(reinterpret_cast<std::uint8_t*>(more.data()), 100), 0);
}

TEST_F(OggSourceTest, RewindStartsOverAndLogsTheCommentsAgain) {
    const auto bytes = encodeOgg(44100, 2, 30000, [](int frame, int channel) {
        return tone(frame, 44100, channel == 0 ? 330 : 550, 0.4);
    });
    OggSource source(std::make_unique<ByteStream>(bytes));
    ASSERT_TRUE(source.isReady());
    EXPECT_EQ(source.format(), (AudioFormat{44100, 2, 16}));
    const auto first = decodeAll(source, 2);
    // 30000 frames of two channels.
    EXPECT_EQ(first.size(), 60000u);
    source.rewind();
    const auto second = decodeAll(source, 2);
    // The samples must be identical, not just close: the same bytes go through a decoder that
    // starts from nothing, so no state of the first pass may remain.
    EXPECT_EQ(first, second);
    EXPECT_EQ(occurrences(log(), "Bitstream is 2 channel 44100 Hz\n"), 2);
    EXPECT_EQ(occurrences(log(), "TITLE=test tune\n"), 2);
}

TEST_F(OggSourceTest, ChainedLinksOfOneFormatPlayOneAfterTheOther) {
    const std::string first = oggLink(22050, 1, ChainFirstFrames, 300, "first link", 0x101);
    const struct {
        const char* what;
        std::string bytes;
        std::size_t frames;
    } cases[] = {
        {"a serial for each link", twoLinkOgg(), ChainFirstFrames + ChainSecondFrames},
        // The same file twice: both links share one serial.
        {"one serial for both links", first + first, 2 * ChainFirstFrames},
    };
    // With one serial for both links, the serial number cannot tell where the second begins, so
    // that file is tried as well.
    for (const auto& c : cases) {
        restartServices();
        OggSource source(std::make_unique<ByteStream>(c.bytes));
        ASSERT_TRUE(source.isReady()) << c.what;
        const auto all = decodeAll(source, 1);
        EXPECT_EQ(all.size(), c.frames) << c.what;
        // A loop rewinds at the end: every link plays again.
        source.rewind();
        EXPECT_EQ(decodeAll(source, 1), all) << c.what;
        // Two links in each of two passes.
        EXPECT_EQ(occurrences(log(), "Bitstream is 1 channel 22050 Hz\n"), 4) << c.what << ": " << log();
    }
}

TEST_F(OggSourceTest, TheNextLinkDecodesAsItDoesOnItsOwn) {
    // Built on its own from the values the chained file's second link is expected to have, serial
    // number included.
    OggSource alone(
        std::make_unique<ByteStream>(oggLink(22050, 1, ChainSecondFrames, 700, "second link", 0x202)));
    const auto second = decodeAll(alone, 1);
    ASSERT_EQ(second.size(), static_cast<std::size_t>(ChainSecondFrames));
    OggSource chained(std::make_unique<ByteStream>(twoLinkOgg()));
    const auto all = decodeAll(chained, 1);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(ChainFirstFrames + ChainSecondFrames));
    // Equal to the last bit, so nothing left in the decoder from the first link may blend into the
    // start of the second.
    EXPECT_TRUE(std::equal(second.begin(), second.end(), all.begin() + ChainFirstFrames));
    const std::string text = log();
    // The link decoded alone has already logged its title, ahead of the first link's. rfind
    // therefore takes the last mention, which comes from the chained file.
    EXPECT_LT(text.find("Info:TITLE=first link\n"), text.rfind("Info:TITLE=second link\n")) << text;
}

TEST_F(OggSourceTest, ALinkOfAnotherFormatOrBytesAfterTheLastLinkEndTheData) {
    const std::string first = oggLink(22050, 1, ChainFirstFrames, 300, "mono", 0x101);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a stereo 44100 Hz link", first + oggLink(44100, 2, 5000, 500, "stereo", 0x202)},
        {"a 22050 Hz stereo link", first + oggLink(22050, 2, 5000, 500, "stereo", 0x202)},
        {"a tag after the last page", first + "TAG" + std::string(125, 'x')},
    };
    for (const auto& c : cases) {
        restartServices();
        OggSource source(std::make_unique<ByteStream>(c.bytes));
        ASSERT_TRUE(source.isReady()) << c.what;
        EXPECT_EQ(decodeAll(source, 1).size(), static_cast<std::size_t>(ChainFirstFrames)) << c.what;
        EXPECT_EQ(source.format(), (AudioFormat{22050, 1, 16})) << c.what;
        std::vector<std::int16_t> more(100);
        EXPECT_EQ(source.read(reinterpret_cast<std::uint8_t*>(more.data()), 100), 0) << c.what;
        // The link that is turned down is not announced, and the leftover bytes are not reported
        // as damage.
        EXPECT_EQ(occurrences(log(), "Bitstream is"), 1) << c.what << ": " << log();
        EXPECT_EQ(occurrences(log(), "Corrupt"), 0) << c.what << ": " << log();
    }
}

TEST_F(OggSourceTest, LoudStreamIsClippedAndReported) {
    // A square wave that changes sign every 50 frames and goes past full scale both ways, so that
    // both limits are reached. The encoding is lossy, so the checks ask only for more than 100
    // samples at each limit.
    const auto bytes =
        encodeOgg(44100, 1, 8000, [](int frame, int) { return frame / 50 % 2 == 0 ? 1.5f : -1.5f; });
    OggSource source(std::make_unique<ByteStream>(bytes));
    ASSERT_TRUE(source.isReady());
    const auto samples = decodeAll(source, 1);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 32767) > 100, true);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), -32768) > 100, true);
    EXPECT_NE(log().find("Info:Clipping in frame "), std::string::npos);
    EXPECT_NE(log().find(" Hz\n"), std::string::npos);
}

TEST_F(OggSourceTest, BrokenFilesAreNotReadyWithTheirMessage) {
    const auto ogg = encodeOgg(22050, 1, 2000, [](int frame, int) { return tone(frame, 22050, 200, 0.3); });
    const std::string wave =
        WaveFile().header().format(44100, 2, 4, 16).data(WaveFile::constantFrames(2000, 7)).bytes();
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // The two wave cases differ only in length: a first block of under 4096 bytes counts as
    // running out of data, a full one as the wrong kind of file. The last case keeps the whole
    // first page, 28 bytes of page header and 30 of packet, so the identification is read and the
    // data ends before the other two headers.
    const std::vector<Case> cases = {
        {"wave data of 4096 bytes or more", wave, "Info:Input does not appear to be an Ogg bitstream.\n"},
        {"wave data under 4096 bytes", wave.substr(0, 1000),
         "Info:Run out of data in vorbis decode setup.\n"},
        {"empty", "", "Info:Run out of data in vorbis decode setup.\n"},
        {"only the first page", ogg.substr(0, 58), "Info:End of file before finding all Vorbis headers!\n"},
    };
    for (const Case& c : cases) {
        restartServices();
        OggSource source(std::make_unique<ByteStream>(c.bytes));
        EXPECT_FALSE(source.isReady()) << c.what;
        std::vector<std::int16_t> out(100);
        EXPECT_EQ(source.read(reinterpret_cast<std::uint8_t*>(out.data()), 50), 0) << c.what;
        EXPECT_NE(log().find(c.message), std::string::npos) << c.what << ": " << log();
    }
}

// Pages of one logical stream, each packet on pages of its own; edit may change a page before
// its checksum is set.
std::string oggPages(const std::vector<std::string>& packets,
                     const std::function<void(ogg_page&)>& edit = {}) {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string bytes;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        ogg_packet packet{};
        packet.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data()));
        packet.bytes = static_cast<long>(packets[i].size());
        // Only the first packet opens the stream. No packet is marked as the last, so the stream
        // just stops.
        packet.b_o_s = i == 0;
        packet.packetno = static_cast<ogg_int64_t>(i);
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        // A flush forces out a page even when it is far from full, which keeps packets from
        // sharing one; the loop serves packets that need several pages.
        while (ogg_stream_flush(&stream, &page) != 0) {
            if (edit) {
                edit(page);
                // The checksum covers the page header too. Left as it was, it would make libogg
                // skip the edited page as damaged, and the test would meet a different failure.
                ogg_page_checksum_set(&page);
            }
            // The page points into the stream's own buffers, so its bytes are copied before the
            // next libogg call on the stream.
            bytes.append(reinterpret_cast<const char*>(page.header),
                         static_cast<std::size_t>(page.header_len));
            bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
        }
    }
    ogg_stream_clear(&stream);
    return bytes;
}

// A first page whose only packet goes on past its end: ten full 255-byte segments.
std::string unfinishedPacketPage() {
    // A 37-byte page header: 27 fixed bytes, then ten segment lengths of 255. A packet ends at a
    // segment shorter than 255, so this one never does. The zero bytes need explicit lengths,
    // since a plain literal would end at the first of them.
    std::string header = std::string("OggS") + '\0' + '\x02' + std::string(8, '\0') +
                         std::string("\x07\0\0\0", 4) + std::string(8, '\0') + '\x0a' +
                         std::string(10, '\xff');
    std::string body(2550, 'x');
    ogg_page page{reinterpret_cast<unsigned char*>(header.data()), static_cast<long>(header.size()),
                  reinterpret_cast<unsigned char*>(body.data()), static_cast<long>(body.size())};
    // Writes the checksum into the header string through the page's pointer, so it has to run
    // before the two strings are joined.
    ogg_page_checksum_set(&page);
    return header + body;
}

TEST_F(OggSourceTest, HeaderFailuresAreLoggedAndLeaveTheSourceNotReady) {
    // A real identification header, taken from an encoded file's first page.
    const auto ogg = encodeOgg(22050, 1, 2000, [](int frame, int) { return tone(frame, 22050, 200, 0.3); });
    // Skips the page header, 27 fixed bytes and one segment length, and takes the 30-byte packet
    // behind it.
    const std::string identification = ogg.substr(28, 30);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Each case gets a step further than the one before: the page, its packet, the Vorbis
    // identification, the comment header, and last the end of data while headers are still due.
    // The broken comment header claims a vendor text of 0xffffffff bytes, far more than the packet
    // holds.
    const std::vector<Case> cases = {
        {"page of an unknown version", oggPages({identification}, [](ogg_page& page) { page.header[4] = 1; }),
         "Info:Error reading first page of Ogg bitstream data.\n"},
        {"first packet continues on the next page", unfinishedPacketPage(),
         "Info:Error reading initial header packet.\n"},
        {"not Vorbis", oggPages({"\x01theora-ish header"}),
         "Info:This Ogg bitstream does not contain Vorbis audio data.\n"},
        {"broken comment header", oggPages({identification, "\x03vorbis\xff\xff\xff\xff"}),
         "Info:Corrupt secondary header. Exiting.\n"},
        {"headers missing", oggPages({identification}),
         "Info:End of file before finding all Vorbis headers!\n"},
    };
    for (const Case& c : cases) {
        restartServices();
        OggSource source(std::make_unique<ByteStream>(c.bytes));
        EXPECT_FALSE(source.isReady()) << c.what;
        EXPECT_NE(log().find(c.message), std::string::npos) << c.what << ": " << log();
    }
}

TEST_F(OggSourceTest, MissingFileIsNotReady) {
    OggSource source("absent");
    EXPECT_FALSE(source.isReady());
    // The source was given a bare name; the search folder and the extension were added to it.
    EXPECT_NE(log().find("Cant open file ./absent.ogg"), std::string::npos);
}

TEST_F(OggSourceTest, LoopingMusicChannelPlaysEveryLinkOfAChainedFile) {
    constexpr int First = 12000;
    constexpr int Period = First + 7000;
    writeFile("music.ogg", oggLink(44100, 2, First, 300, "first", 1) +
                               oggLink(44100, 2, Period - First, 800, "second", 2));
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    channel->addSource(std::make_unique<OggSource>("music"));
    channel->setLooping(true);
    channel->play();
    // 100 passes of 441 frames give 44100, enough for the two rounds of 19000 that are compared.
    sound.run(1.0);
    for (int frame = 0; frame < Period; frame += 97) {
        // The sound repeats after both links together. A loop that returned to only one of them
        // would repeat after 12000 or 7000 frames and fail here.
        ASSERT_EQ(sound.left(frame), sound.left(frame + Period)) << frame;
    }
    EXPECT_GE(occurrences(log(), "Info:TITLE=second\n"), 2);
}

TEST_F(OggSourceTest, LoopingMusicChannelStartsOverFromTheFile) {
    writeFile("music.ogg", encodeOgg(44100, 2, 20000, [](int frame, int channel) {
                  return tone(frame, 44100, channel == 0 ? 300 : 450, 0.4);
              }));
    HeadlessSound sound;
    auto channel = sound.device().createChannel(HeadlessSound::Format);
    channel->addSource(std::make_unique<OggSource>("music"));
    channel->setLooping(true);
    channel->play();
    // 150 passes of 441 frames give 66150, so rounds start at 0, 20000, 40000 and 60000, and at
    // least three of them must have logged the stream's format.
    sound.run(1.5);
    EXPECT_FALSE(channel->isFinished());
    EXPECT_GE(occurrences(log(), "Bitstream is 2 channel 44100 Hz\n"), 3);
    // The second time round plays what the first did.
    for (int frame = 0; frame < 20000; frame += 97) {
        ASSERT_EQ(sound.left(frame), sound.left(frame + 20000)) << frame;
    }
}
