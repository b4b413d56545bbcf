#pragma once
#include "base/AudioFormat.h"
#include <cstdint>
#include <string>
#include <vector>

class Stream;

// A sound effect decoded from a RIFF/WAVE file and kept in memory, shared through the sample
// registry. Every file is taken as PCM; a file that cannot be read as one leaves the sample
// without data, which plays nothing.
class Sample {
public:
    // Loads name + ".wav" through the FileSystem.
    explicit Sample(const std::string& name);
    // Reads a whole RIFF/WAVE file from the stream, which stays open.
    explicit Sample(Stream& stream);

    bool hasData() const { return !data_.empty(); }
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::int32_t length() const { return static_cast<std::int32_t>(data_.size()); }
    const AudioFormat& format() const { return format_; }

private:
    void load(Stream& stream);
    void readData(Stream& stream, std::uint32_t size);

    std::vector<std::uint8_t> data_;
    AudioFormat format_;
};
