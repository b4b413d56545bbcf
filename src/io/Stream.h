#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// A byte stream with one character at a time as its basic operation, and blocks through read
// and write: the base class moves a block one character at a time through get and put, a stream
// that holds its bytes in memory or in a buffer overrides them to copy whole runs. The base class
// is an empty stream: it accepts and delivers nothing and is always at its end.
class Stream {
public:
    virtual ~Stream() = default;
    virtual Stream& put(char c);
    // Stores the next character in c; leaves c alone when nothing is left.
    virtual Stream& get(char& c);
    virtual bool atEnd();
    virtual void close();
    virtual void flush();
    // Gets count characters without testing the end.
    virtual void skip(int count);
    // Stores up to count characters, stopping at the end; returns how many were stored (0 for a
    // count of 0 or less).
    virtual int read(char* buffer, int count);
    virtual void seek(long position);
    virtual bool isOpen() const;
    // True once what was written to the stream is known not to have been kept (a file writer
    // whose save failed). The base stream never fails.
    virtual bool failed() const;
    // How many bytes a stream to be read holds, when that is known before reading: a regular
    // file's size. None for a stream that may not end (a device, a pipe); the base has none.
    virtual std::optional<std::uint64_t> size() const;

    // Puts the characters of the text in order.
    virtual void write(std::string_view text);
};
