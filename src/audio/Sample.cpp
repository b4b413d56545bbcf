#include "audio/Sample.h"
#include "io/FileSystem.h"
#include "io/Stream.h"
#include <algorithm>
#include <array>

namespace {

constexpr std::uint32_t RiffId = 0x46464952;
constexpr std::uint32_t WaveId = 0x45564157;
constexpr std::uint32_t FormatId = 0x20746d66;
constexpr std::uint32_t DataId = 0x61746164;
constexpr std::uint32_t FormatFieldsSize = 16;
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
};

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
        load(*stream);
        stream->close();
    }
}

Sample::Sample(Stream& stream) {
    load(stream);
}

void Sample::load(Stream& stream) {
    WaveHeader header;
    if (!header.read(stream) || !header.isWave()) {
        return;
    }
    skipBytes(stream, paddedSize(header.formatSize) - FormatFieldsSize);
    std::uint32_t size = 0;
    if (!findDataChunk(stream, size)) {
        return;
    }
    format_ = {static_cast<std::int32_t>(header.rate), static_cast<std::int32_t>(header.channels),
               static_cast<std::int32_t>(header.blockAlign * 8 / header.channels)};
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
