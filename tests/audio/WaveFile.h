#pragma once
#include <cstdint>
#include <string>

// Builds RIFF/WAVE files chunk by chunk, so a test can write exactly the malformation it needs.
class WaveFile {
public:
    static constexpr std::uint32_t PcmTag = 1;
    static constexpr std::uint32_t FloatTag = 3;
    static constexpr std::uint32_t MuLawTag = 7;
    static constexpr std::uint32_t ExtensibleTag = 0xfffe;

    WaveFile& text(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    WaveFile& u16(std::uint32_t value) { return little(value, 2); }
    WaveFile& u32(std::uint32_t value) { return little(value, 4); }
    WaveFile& header() { return text("RIFF").u32(0).text("WAVE"); }
    // A PCM format chunk of fmtSize bytes (16 or more; the rest is zero).
    WaveFile& format(std::uint32_t rate, std::uint32_t channels, std::uint32_t blockAlign, std::uint32_t bits,
                     std::uint32_t fmtSize = 16) {
        return taggedFormat(PcmTag, rate, channels, blockAlign, bits, fmtSize);
    }
    WaveFile& taggedFormat(std::uint32_t tag, std::uint32_t rate, std::uint32_t channels,
                           std::uint32_t blockAlign, std::uint32_t bits, std::uint32_t fmtSize = 16) {
        formatFields(fmtSize, tag, rate, channels, blockAlign, bits);
        bytes_.append(fmtSize - 16, '\0');
        return *this;
    }
    // The 40-byte extensible format chunk; its subformat GUID carries the real format tag.
    WaveFile& extensibleFormat(std::uint32_t subformatTag, std::uint32_t rate, std::uint32_t channels,
                               std::uint32_t blockAlign, std::uint32_t bits) {
        formatFields(40, ExtensibleTag, rate, channels, blockAlign, bits);
        return u16(22)
            .u16(bits)
            .u32(0)
            .u32(subformatTag)
            .text(std::string("\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 12));
    }
    // Followed by a pad byte when its size is odd, as RIFF writers do.
    WaveFile& chunk(const std::string& id, const std::string& content) {
        text(id).u32(static_cast<std::uint32_t>(content.size())).text(content);
        return content.size() % 2 == 0 ? *this : text(std::string(1, '\0'));
    }
    // A data chunk whose size field may claim more than follows.
    WaveFile& data(const std::string& content, std::uint32_t declaredSize) {
        return text("data").u32(declaredSize).text(content);
    }
    WaveFile& data(const std::string& content) { return chunk("data", content); }
    const std::string& bytes() const { return bytes_; }

    // 16-bit stereo frames holding one value on both sides.
    static std::string constantFrames(int frames, std::int16_t value) {
        std::string content;
        for (int i = 0; i < frames * 2; ++i) {
            content += static_cast<char>(value & 0xff);
            content += static_cast<char>((value >> 8) & 0xff);
        }
        return content;
    }

    // A file as audio editors write it: a 15-byte LIST chunk, and so a pad byte, before the data.
    static std::string withOddListChunk(int bits) {
        const std::uint32_t blockAlign = static_cast<std::uint32_t>(bits / 8);
        return WaveFile()
            .header()
            .format(22050, 1, blockAlign, static_cast<std::uint32_t>(bits))
            .chunk("LIST", std::string("INFOISFT\x03\0\0\0ab\0", 15))
            .data(oddListData(bits))
            .bytes();
    }
    static std::string oddListData(int bits) {
        return bits == 8 ? std::string("\x80\x90\xa0\xb0", 4) : std::string("\x10\x00\xf0\xff", 4);
    }

    // An 8000 Hz mono μ-law file as sound tools write it (18-byte format chunk, fact chunk).
    static std::string muLaw() {
        return WaveFile()
            .header()
            .taggedFormat(MuLawTag, 8000, 1, 1, 8, 18)
            .chunk("fact", std::string("\x40\x00\x00\x00", 4))
            .data(std::string(64, '\xff'))
            .bytes();
    }
    // A 44100 Hz stereo 32-bit float file: 16 frames of silence.
    static std::string floatingPoint() {
        return WaveFile()
            .header()
            .taggedFormat(FloatTag, 44100, 2, 8, 32, 18)
            .chunk("fact", std::string("\x10\x00\x00\x00", 4))
            .data(std::string(16 * 8, '\0'))
            .bytes();
    }

private:
    WaveFile& formatFields(std::uint32_t fmtSize, std::uint32_t tag, std::uint32_t rate,
                           std::uint32_t channels, std::uint32_t blockAlign, std::uint32_t bits) {
        return text("fmt ")
            .u32(fmtSize)
            .u16(tag)
            .u16(channels)
            .u32(rate)
            .u32(rate * blockAlign)
            .u16(blockAlign)
            .u16(bits);
    }
    WaveFile& little(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bytes_ += static_cast<char>((value >> (8 * i)) & 0xff);
        }
        return *this;
    }
    std::string bytes_;
};
