#pragma once
#include "io/Stream.h"
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Reads a file in blocks of 4096 bytes and hands them out one character at a time, or as runs
// through read: a run at least one buffer long goes from the file straight into the caller's
// memory. Other readers may open the same file meanwhile; writers may not (see
// OpenFileRegistry). A signal that interrupts the open or a read, and a read that delivers less
// than asked, are retried: only the end of the file or a failed read ends what the reader
// delivers.
class FileReader : public Stream {
public:
    static constexpr std::size_t BufferSize = 4096;

    // Opens an existing file; on failure the reader is closed (the file system's opener reports
    // the failure).
    explicit FileReader(const std::string& path);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    Stream& get(char& c) override;
    int read(char* buffer, int count) override;
    // Refills the buffer itself when it is exhausted, so it tells whether the next get delivers.
    bool atEnd() override;
    void close() override;
    void seek(long position) override;
    bool isOpen() const override;
    // The file's size when it is a regular file; none for a device or a pipe.
    std::optional<std::uint64_t> size() const override { return size_; }

private:
    bool hasUnread() const { return position_ < valid_; }
    void refill();
    std::size_t readFile(char* target, std::size_t wanted);

    std::FILE* file_ = nullptr;
    std::string registryKey_;
    std::optional<std::uint64_t> size_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t valid_ = 0;
    bool ended_ = false;
};
