#pragma once
#include "base/AudioFormat.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Stream;

// A sound effect decoded from a RIFF/WAVE file and kept in memory, shared through the sample
// registry. Only what the mixer plays is accepted: PCM (plain or extensible) at 8 or 16 bits in
// one or two channels; any other format is refused with one Info line naming the file and why.
// A refused or unreadable file leaves the sample without data, which plays nothing.
class Sample {
public:
    // Loads name + ".wav" through the FileSystem.
    explicit Sample(const std::string& name);
    // Reads a whole RIFF/WAVE file from the stream, which stays open; the name is for the log.
    Sample(Stream& stream, std::string_view fileName);

    bool hasData() const { return !data_.empty(); }
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::int32_t length() const { return static_cast<std::int32_t>(data_.size()); }
    const AudioFormat& format() const { return format_; }

private:
    void load(Stream& stream, std::string_view fileName);
    void readData(Stream& stream, std::uint32_t size);

    std::vector<std::uint8_t> data_;
    AudioFormat format_;
};
