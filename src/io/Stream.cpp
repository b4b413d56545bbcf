/*
 * Gives each stream operation a default, with the block operations looping over the virtual get,
 * put and atEnd.
 */
#include "io/Stream.h"

Stream& Stream::put(char) {
    return *this;
}
Stream& Stream::get(char&) {
    return *this;
}
bool Stream::atEnd() {
    return true;
}
void Stream::close() {}
void Stream::flush() {}

void Stream::skip(int count) {
    char c = 0;
    for (int i = 0; i < count; ++i) {
        get(c);
    }
}

int Stream::read(char* buffer, int count) {
    int stored = 0;
    // The end is tested before each get, because get gives no sign of having stored nothing.
    while (stored < count && !atEnd()) {
        get(buffer[stored]);
        ++stored;
    }
    return stored;
}

void Stream::seek(long) {}
bool Stream::isOpen() const {
    return false;
}
bool Stream::failed() const {
    return false;
}
std::optional<std::uint64_t> Stream::size() const {
    return std::nullopt;
}

void Stream::write(std::string_view text) {
    for (char c : text) {
        put(c);
    }
}
