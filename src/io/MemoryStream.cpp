#include "io/MemoryStream.h"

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

bool MemoryStream::atEnd() {
    return position_ >= text_.size();
}
