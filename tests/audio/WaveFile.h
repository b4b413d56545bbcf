#pragma once
#include <cstdint>
#include <string>

// Builds RIFF/WAVE files chunk by chunk, so a test can write exactly the malformation it needs.
class WaveFile {
public:
    WaveFile& text(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    WaveFile& u16(std::uint32_t value) { return little(value, 2); }
    WaveFile& u32(std::uint32_t value) { return little(value, 4); }
    WaveFile& header() { return text("RIFF").u32(0).text("WAVE"); }
    // A format chunk of fmtSize bytes (16 or more; the rest is zero).
    WaveFile& format(std::uint32_t rate, std::uint32_t channels, std::uint32_t blockAlign, std::uint32_t bits,
                     std::uint32_t fmtSize = 16) {
        text("fmt ")
            .u32(fmtSize)
            .u16(1)
            .u16(channels)
            .u32(rate)
            .u32(rate * blockAlign)
            .u16(blockAlign)
            .u16(bits);
        bytes_.append(fmtSize - 16, '\0');
        return *this;
    }
    WaveFile& chunk(const std::string& id, const std::string& content) {
        return text(id).u32(static_cast<std::uint32_t>(content.size())).text(content);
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

private:
    WaveFile& little(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            bytes_ += static_cast<char>((value >> (8 * i)) & 0xff);
        }
        return *this;
    }
    std::string bytes_;
};
