/*
 * Appends to a borrowed string while reading moves a separate position, so text put later can
 * still be read; the string must outlive the stream.
 */
#include "io/MemoryStream.h"
#include <algorithm>
#include <cstring>

Stream& MemoryStream::put(char c) {
    text_.push_back(c);
    return *this;
}

Stream& MemoryStream::get(char& c) {
    if (position_ < text_.size()) {
        c = text_[position_++];
    }
    return *this;
}

int MemoryStream::read(char* buffer, int count) {
    // A negative count must stop here, before the cast turns it into a huge size.
    if (count <= 0 || position_ >= text_.size()) {
        return 0;
    }
    const std::size_t taken = std::min(text_.size() - position_, static_cast<std::size_t>(count));
    std::memcpy(buffer, text_.data() + position_, taken);
    position_ += taken;
    return static_cast<int>(taken);
}

void MemoryStream::write(std::string_view text) {
    text_.append(text);
}

bool MemoryStream::atEnd() {
    return position_ >= text_.size();
}
