#pragma once
#include "audio/SoundSource.h"
#include <memory>
#include <ogg/ogg.h>
#include <string>
#include <vorbis/codec.h>

class Stream;

// Music decoded while it plays: an Ogg Vorbis file read in blocks of 4096 bytes, delivered as
// 16-bit interleaved frames at the file's own rate and channel count. Every decoding problem
// is logged as an Info line; a source whose headers did not decode is not ready and yields
// nothing. A chained file plays on through its links while they keep the first one's rate and
// channels. Rewinding reopens the decoder from the first byte and logs the stream's comments.
class OggSource : public SoundSource {
public:
    // Opens name + ".ogg" through the FileSystem.
    explicit OggSource(const std::string& name);
    // Decodes the stream, which must seek back to its start on rewind.
    explicit OggSource(std::unique_ptr<Stream> stream);
    ~OggSource() override;
    OggSource(const OggSource&) = delete;
    OggSource& operator=(const OggSource&) = delete;

    int read(std::uint8_t* destination, int frames) override;
    AudioFormat format() const override { return format_; }
    void rewind() override;

    // Whether the headers decoded at the last open.
    bool isReady() const { return !notReady_; }

    // A decoded sample as 16 bits: times 32767 truncated toward zero, clipped to the range.
    static std::int16_t toSample(float value, bool& clipped);

private:
    bool open();
    bool readFirstPage();
    bool readFirstHeader();
    bool readSecondaryHeaders();
    int readBlock();
    void logStreamInfo() const;
    int takeDecoded(std::uint8_t* destination, int frames);
    bool startSynthesis();
    bool nextPacket();
    enum class Gaps { logged, ignored };
    bool nextPage(Gaps gaps);
    bool startNextLink();
    int submitPage();
    void clearLink();
    void tearDown();

    std::unique_ptr<Stream> stream_;
    ogg_sync_state sync_{};
    ogg_stream_state streamState_{};
    ogg_page page_{};
    ogg_packet packet_{};
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    AudioFormat format_;
    bool notReady_ = true;
    bool setUp_ = false;
    bool pending_ = false;
    bool lastPageSubmitted_ = false;
    // How far the decoding state was built, so a failed open clears exactly what exists.
    bool syncLive_ = false;
    bool streamLive_ = false;
    bool synthesisLive_ = false;
};
