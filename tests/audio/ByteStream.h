/*
 * Serves reads from a string in memory through one shared cursor, position_. Each operation keeps
 * it between zero and the string's length, so the subtraction in read() cannot wrap round.
 */
#pragma once
#include "io/Stream.h"
#include <algorithm>
#include <cstring>
#include <string>

// A readable, seekable stream over bytes it keeps: a file without a file system.
class ByteStream : public Stream {
public:
    explicit ByteStream(std::string bytes) : bytes_(std::move(bytes)) {}

    // At the end c keeps its old value.
    Stream& get(char& c) override {
        if (position_ < bytes_.size()) {
            c = bytes_[position_++];
        }
        return *this;
    }
    bool atEnd() override { return position_ >= bytes_.size(); }
    int read(char* buffer, int count) override {
        const std::size_t available = bytes_.size() - position_;
        // A negative count is taken as zero and reads nothing.
        const std::size_t taken = std::min(available, static_cast<std::size_t>(std::max(count, 0)));
        std::memcpy(buffer, bytes_.data() + position_, taken);
        position_ += taken;
        return static_cast<int>(taken);
    }
    void seek(long position) override {
        position_ = std::min(static_cast<std::size_t>(std::max(position, 0L)), bytes_.size());
    }
    bool isOpen() const override { return true; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};
