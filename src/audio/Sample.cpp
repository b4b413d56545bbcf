#include "audio/Sample.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "io/Stream.h"
#include <algorithm>
#include <array>

namespace {

constexpr std::uint32_t RiffId = 0x46464952;
constexpr std::uint32_t WaveId = 0x45564157;
constexpr std::uint32_t FormatId = 0x20746d66;
constexpr std::uint32_t DataId = 0x61746164;
constexpr std::uint32_t FormatFieldsSize = 16;
constexpr std::uint32_t PcmTag = 1;
constexpr std::uint32_t ExtensibleTag = 0xfffe;
// The common fields, then the extension's size, valid bits, channel mask and subformat GUID.
constexpr std::uint32_t ExtensibleFormatSize = 40;
using Guid = std::array<unsigned char, 16>;
constexpr Guid PcmSubformat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                               0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr int ReadBlock = 65536;

// Little-endian fields; false when the stream ends inside one.
bool readField(Stream& stream, std::uint32_t& value, int bytes) {
    std::array<unsigned char, 4> raw{};
    if (stream.read(reinterpret_cast<char*>(raw.data()), bytes) != bytes) {
        return false;
    }
    value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | raw[static_cast<std::size_t>(i)];
    }
    return true;
}

// Stops at the end of the stream, so a chunk size beyond the file costs nothing.
void skipBytes(Stream& stream, std::uint64_t count) {
    std::array<char, 4096> scratch{};
    while (count > 0) {
        const int wanted = static_cast<int>(std::min<std::uint64_t>(count, scratch.size()));
        const int delivered = stream.read(scratch.data(), wanted);
        if (delivered <= 0) {
            return;
        }
        count -= static_cast<std::uint64_t>(delivered);
    }
}

// RIFF keeps every chunk at an even offset: a chunk of odd size is followed by a pad byte.
std::uint64_t paddedSize(std::uint32_t size) {
    return std::uint64_t{size} + (size & 1u);
}

struct WaveHeader {
    std::uint32_t riff = 0, riffSize = 0, form = 0, formatChunk = 0, formatSize = 0;
    std::uint32_t tag = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bitsPerSample = 0;

    bool read(Stream& stream) {
        return readField(stream, riff, 4) && readField(stream, riffSize, 4) && readField(stream, form, 4) &&
               readField(stream, formatChunk, 4) && readField(stream, formatSize, 4) &&
               readField(stream, tag, 2) && readField(stream, channels, 2) && readField(stream, rate, 4) &&
               readField(stream, byteRate, 4) && readField(stream, blockAlign, 2) &&
               readField(stream, bitsPerSample, 2);
    }
    // The format chunk must come first and hold at least the fields read above.
    bool isWave() const {
        return riff == RiffId && form == WaveId && formatChunk == FormatId &&
               formatSize >= FormatFieldsSize && channels > 0;
    }
    // The subformat of an extensible format chunk; false when the stream ends inside it.
    bool readExtension(Stream& stream) {
        if (tag != ExtensibleTag || formatSize < ExtensibleFormatSize) {
            return true;
        }
        std::uint32_t size = 0, validBits = 0, channelMask = 0;
        formatRead = ExtensibleFormatSize;
        return readField(stream, size, 2) && readField(stream, validBits, 2) &&
               readField(stream, channelMask, 4) &&
               stream.read(reinterpret_cast<char*>(subformat.data()), static_cast<int>(subformat.size())) ==
                   static_cast<int>(subformat.size());
    }
    // What the mixer is told: the sample width follows from the block alignment.
    AudioFormat format() const {
        return {static_cast<std::int32_t>(rate), static_cast<std::int32_t>(channels),
                static_cast<std::int32_t>(blockAlign * 8 / channels)};
    }

    Guid subformat{};
    std::uint32_t formatRead = FormatFieldsSize;
};

// Why the mixer cannot play what the format chunk describes; empty when it can. Only PCM at 8 or
// 16 bits in one or two channels plays: anything else would sound as noise or silence.
std::string refusal(const WaveHeader& header) {
    if (header.tag == ExtensibleTag) {
        if (header.formatSize < ExtensibleFormatSize) {
            return "extensible format chunk of " + std::to_string(header.formatSize) + " bytes is too short";
        }
        if (header.subformat != PcmSubformat) {
            return "extensible subformat is not PCM";
        }
    } else if (header.tag != PcmTag) {
        return "format tag " + std::to_string(header.tag) + " is not PCM";
    }
    const AudioFormat format = header.format();
    if (format.channels != 1 && format.channels != 2) {
        return std::to_string(format.channels) + " channels, not 1 or 2";
    }
    if (format.bits != 8 && format.bits != 16) {
        return std::to_string(format.bits) + "-bit samples, not 8 or 16";
    }
    if (format.rate <= 0) {
        return "a rate of " + std::to_string(header.rate) + " Hz";
    }
    return {};
}

// Leaves the stream just after the data chunk's size; false when the file ends first.
bool findDataChunk(Stream& stream, std::uint32_t& size) {
    std::uint32_t id = 0;
    size = 0;
    while (id != DataId) {
        skipBytes(stream, paddedSize(size));
        if (!readField(stream, id, 4) || !readField(stream, size, 4)) {
            return false;
        }
    }
    return true;
}

} // namespace

Sample::Sample(const std::string& name) {
    if (auto stream = FileSystem::instance().open(name + ".wav", "read")) {
        load(*stream, name + ".wav");
        stream->close();
    }
}

Sample::Sample(Stream& stream, std::string_view fileName) {
    load(stream, fileName);
}

void Sample::load(Stream& stream, std::string_view fileName) {
    WaveHeader header;
    if (!header.read(stream) || !header.isWave() || !header.readExtension(stream)) {
        return;
    }
    // Refused at once and left empty, so that the player tries the ".ogg" of the same name.
    if (const std::string reason = refusal(header); !reason.empty()) {
        Logger::info() << "Sound file " << fileName << " refused: " << reason << "\r\n";
        return;
    }
    skipBytes(stream, paddedSize(header.formatSize) - header.formatRead);
    std::uint32_t size = 0;
    if (!findDataChunk(stream, size)) {
        return;
    }
    format_ = header.format();
    readData(stream, size);
}

// A declared size beyond the end of the file keeps what is there.
void Sample::readData(Stream& stream, std::uint32_t size) {
    std::uint32_t remaining = size;
    while (remaining > 0) {
        const std::size_t start = data_.size();
        const int wanted = static_cast<int>(std::min<std::uint32_t>(remaining, ReadBlock));
        data_.resize(start + static_cast<std::size_t>(wanted));
        const int delivered = std::max(stream.read(reinterpret_cast<char*>(data_.data() + start), wanted), 0);
        data_.resize(start + static_cast<std::size_t>(delivered));
        if (delivered < wanted) {
            return;
        }
        remaining -= static_cast<std::uint32_t>(delivered);
    }
}
