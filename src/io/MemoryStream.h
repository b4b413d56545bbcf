#pragma once
#include "io/Stream.h"
#include <cstddef>
#include <string>
#include <string_view>

// A stream over a text string it does not own: puts append, gets read from the start.
class MemoryStream : public Stream {
public:
    explicit MemoryStream(std::string& text) : text_(text) {}
    Stream& put(char c) override;
    Stream& get(char& c) override;
    int read(char* buffer, int count) override;
    void write(std::string_view text) override;
    bool atEnd() override;

private:
    std::string& text_;
    std::size_t position_ = 0;
};
