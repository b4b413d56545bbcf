/*
 * Builds RIFF/WAVE files in memory with WaveFile and checks what Sample makes of them: the format,
 * the stored bytes and, for a file it refuses, the reason in the log. The larger tests are tables,
 * and each row's text is streamed into its expectations so that a failure names the row. Tests
 * that need the log, the registry or files on disk use the SampleTest fixture; the others hand a
 * ByteStream straight to Sample. The last two go through SampleSource, which finds its sample by
 * bare name and keeps a read position of its own.
 */
#include "audio/Sample.h"
#include "AudioFolderTest.h"
#include "ByteStream.h"
#include "WaveFile.h"
#include "audio/SampleSource.h"

namespace {

// As 8-bit mono this is 600 frames. The value is not zero, so a byte copied from the sample can be
// told from an output buffer that was only zero-filled.
const std::string Frames8(600, '\x90');

// The length counts bytes, not frames. Rows that do not load leave the format empty and expect
// length 0.
struct WaveCase {
    const char* what;
    std::string bytes;
    bool loads;
    AudioFormat format;
    std::size_t length;
};

class SampleTest : public AudioFolderTest {};

} // namespace

// WaveFile::header() writes 0 as the RIFF size, so the rows that load also show that this field is
// not needed to find the chunks.
TEST(Sample, RiffWaveVariants) {
    const std::string content = "\x01\x02\x03\x04\x05\x06";
    // The block alignment row declares 8 bits but expects 16: 4 bytes a frame over 2 channels make
    // 2 bytes a sample. A data size of 0x7fffffff is cut to the 6 bytes present, but a LIST size
    // of 0xfffffff0 is refused. That LIST content starts at offset 44, and 44 + 0xfffffff0 wraps
    // to 28 in 32 bits, back inside the file.
    const std::vector<WaveCase> cases = {
        {"22050 Hz mono 8-bit",
         WaveFile().header().format(22050, 1, 1, 8).data(Frames8).bytes(),
         true,
         {22050, 1, 8},
         600},
        {"list chunk before data",
         WaveFile()
             .header()
             .format(44100, 2, 4, 16)
             .chunk("LIST", std::string("INFOISFT\x04\0\0\0abcd", 16))
             .data(content)
             .bytes(),
         true,
         {44100, 2, 16},
         6},
        {"extensible PCM, 16-bit stereo",
         WaveFile().header().extensibleFormat(WaveFile::PcmTag, 48000, 2, 4, 16).data(content).bytes(),
         true,
         {48000, 2, 16},
         6},
        {"extensible PCM, 8-bit mono",
         WaveFile().header().extensibleFormat(WaveFile::PcmTag, 11025, 1, 1, 8).data(content).bytes(),
         true,
         {11025, 1, 8},
         6},
        {"18-byte format chunk",
         WaveFile().header().format(11025, 1, 2, 16, 18).data(content).bytes(),
         true,
         {11025, 1, 16},
         6},
        {"bits from the block alignment",
         WaveFile().header().format(8000, 2, 4, 8).data(content).bytes(),
         true,
         {8000, 2, 16},
         6},
        {"data size beyond the file",
         WaveFile().header().format(22050, 1, 1, 8).data(content, 0x7fffffff).bytes(),
         true,
         {22050, 1, 8},
         6},
        {"format chunk not first",
         WaveFile().header().chunk("LIST", "abcd").format(44100, 2, 4, 16).data(content).bytes(),
         false,
         {},
         0},
        {"no data chunk",
         WaveFile().header().format(44100, 2, 4, 16).chunk("LIST", "abcd").bytes(),
         false,
         {},
         0},
        {"chunk size beyond the file",
         WaveFile().header().format(44100, 2, 4, 16).text("LIST").u32(0xfffffff0).text("data").bytes(),
         false,
         {},
         0},
        {"not RIFF",
         WaveFile().text("RIFX").u32(0).text("WAVE").format(44100, 2, 4, 16).data(content).bytes(),
         false,
         {},
         0},
        {"not WAVE",
         WaveFile().text("RIFF").u32(0).text("AVI ").format(44100, 2, 4, 16).data(content).bytes(),
         false,
         {},
         0},
        {"no channels", WaveFile().header().format(44100, 0, 4, 16).data(content).bytes(), false, {}, 0},
        {"format chunk too short",
         WaveFile().header().text("fmt ").u32(8).u16(1).u16(2).u32(44100).data(content).bytes(),
         false,
         {},
         0},
        {"ends inside the header", WaveFile().header().text("fmt ").u32(16).u16(1).bytes(), false, {}, 0},
        {"empty file", "", false, {}, 0},
    };
    for (const WaveCase& c : cases) {
        ByteStream stream(c.bytes);
        const Sample sample(stream, "test.wav");
        EXPECT_EQ(sample.hasData(), c.loads) << c.what;
        EXPECT_EQ(sample.data().size(), c.length) << c.what;
        // A refused row has no expected format to compare with.
        if (c.loads) {
            EXPECT_EQ(sample.format(), c.format) << c.what;
        }
    }
}

// A reader that skipped just the declared 15 bytes would take the pad byte for the start of the
// next chunk id and miss the data. In the last row the pad follows "xyz" itself and must not be
// counted as a fourth data byte.
TEST(Sample, ChunksOfOddSizeAreFollowedByAPadByte) {
    const std::string data16 = WaveFile::oddListData(16);
    const struct {
        const char* what;
        std::string bytes;
        AudioFormat format;
        std::string data;
    } cases[] = {
        {"8-bit after a 15-byte LIST",
         WaveFile::withOddListChunk(8),
         {22050, 1, 8},
         WaveFile::oddListData(8)},
        {"16-bit after a 15-byte LIST", WaveFile::withOddListChunk(16), {22050, 1, 16}, data16},
        {"two odd chunks in a row",
         WaveFile()
             .header()
             .format(44100, 2, 4, 16)
             .chunk("bext", "abc")
             .chunk("id3 ", "d")
             .data(data16)
             .bytes(),
         {44100, 2, 16},
         data16},
        {"odd data chunk at the end",
         WaveFile().header().format(8000, 1, 1, 8).data("xyz").bytes(),
         {8000, 1, 8},
         "xyz"},
    };
    for (const auto& c : cases) {
        ByteStream stream(c.bytes);
        const Sample sample(stream, "test.wav");
        EXPECT_EQ(sample.format(), c.format) << c.what;
        // The content is compared as well as its length, so a start that is off by one byte shows
        // up.
        EXPECT_EQ(std::string(sample.data().begin(), sample.data().end()), c.data) << c.what;
    }
}

TEST_F(SampleTest, FilesTheMixerCannotPlayAreRefusedWithTheirReason) {
    // 48 bytes are whole frames for block sizes of 4, 6 and 8, so an incomplete frame cannot be
    // the cause of those refusals.
    const std::string frames(48, '\x11');
    // Some rows break two rules at once. The float file has tag 3 and 32-bit samples and must be
    // refused for its tag, so the tag is judged before the sample size. The extensible 24-bit row
    // has a PCM subformat and so gets as far as the sample size.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"μ-law", WaveFile::muLaw(), "format tag 7 is not PCM"},
        {"float", WaveFile::floatingPoint(), "format tag 3 is not PCM"},
        {"ADPCM", WaveFile().header().taggedFormat(2, 22050, 1, 512, 4, 20).data(frames).bytes(),
         "format tag 2 is not PCM"},
        {"24-bit", WaveFile().header().format(44100, 2, 6, 24).data(frames).bytes(),
         "24-bit samples, not 8 or 16"},
        {"32-bit", WaveFile().header().format(44100, 1, 4, 32).data(frames).bytes(),
         "32-bit samples, not 8 or 16"},
        {"3 channels", WaveFile().header().format(44100, 3, 6, 16).data(frames).bytes(),
         "3 channels, not 1 or 2"},
        {"no rate", WaveFile().header().format(0, 2, 4, 16).data(frames).bytes(), "a rate of 0 Hz"},
        {"extensible float",
         WaveFile().header().extensibleFormat(WaveFile::FloatTag, 44100, 2, 8, 32).data(frames).bytes(),
         "extensible subformat is not PCM"},
        {"extensible 24-bit PCM",
         WaveFile().header().extensibleFormat(WaveFile::PcmTag, 44100, 2, 6, 24).data(frames).bytes(),
         "24-bit samples, not 8 or 16"},
        {"extensible without its extension",
         WaveFile().header().taggedFormat(WaveFile::ExtensibleTag, 44100, 2, 4, 16, 18).data(frames).bytes(),
         "extensible format chunk of 18 bytes is too short"},
    };
    for (const auto& c : cases) {
        // Exactly one refusal is expected per row, which needs a log without the lines of earlier
        // rows.
        restartServices();
        ByteStream stream(c.bytes);
        const Sample sample(stream, "sound/effect.wav");
        EXPECT_FALSE(sample.hasData()) << c.what;
        EXPECT_EQ(occurrences(log(), " refused: "), 1) << c.what << ": " << log();
        // The text runs from the level to the line end, so the reason must match as a whole and
        // not just at its beginning.
        EXPECT_NE(log().find(std::string("Info:Sound file sound/effect.wav refused: ") + c.reason + "\r\n"),
                  std::string::npos)
            << c.what << ": " << log();
    }
}

// Eight bytes of 16-bit stereo are two frames, yet length() gives 8: it counts bytes.
TEST(Sample, DataIsReadAsStored) {
    ByteStream stream(WaveFile().header().format(44100, 2, 4, 16).data("abcdefgh").bytes());
    const Sample sample(stream, "test.wav");
    EXPECT_EQ(std::string(sample.data().begin(), sample.data().end()), "abcdefgh");
    EXPECT_EQ(sample.length(), 8);
}

TEST_F(SampleTest, SourceReadsFromTheSharedSampleWithItsOwnPosition) {
    writeFile("click.wav", WaveFile().header().format(22050, 1, 1, 8).data(Frames8).bytes());
    SampleSource first("click");
    SampleSource second("click");
    // Two references to one entry show that both sources use the same loaded sample.
    EXPECT_EQ(ResourceRegistry<Sample>::instance().referenceCount("click"), 2);
    EXPECT_EQ(first.format(), (AudioFormat{22050, 1, 8}));

    std::vector<std::uint8_t> out(1000);
    // Asking for more than is left gives a short read of 600, and the next read gives 0 at the
    // end.
    EXPECT_EQ(first.read(out.data(), 1000), 600);
    EXPECT_EQ(out[599], 0x90);
    EXPECT_EQ(first.read(out.data(), 1000), 0);
    // The first source stands at its end here, so a position kept in the shared sample would give
    // 0 instead of 100.
    EXPECT_EQ(second.read(out.data(), 100), 100);
    first.rewind();
    // Cleared because the second source has just left 0x90 here; now the value can come only from
    // the read after the rewind.
    out[0] = 0;
    EXPECT_EQ(first.read(out.data(), 1), 1);
    EXPECT_EQ(out[0], 0x90);
}

// A missing file does not make the constructor fail. The source stays usable, reads 0 bytes, and
// the log names the path that was tried.
TEST_F(SampleTest, MissingFileGivesAnEmptySampleThatPlaysNothing) {
    SampleSource source("nothing");
    EXPECT_FALSE(source.hasData());
    std::vector<std::uint8_t> out(16);
    EXPECT_EQ(source.read(out.data(), 4), 0);
    EXPECT_NE(log().find("Cant open file ./nothing.wav"), std::string::npos);
}
