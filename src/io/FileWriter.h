#pragma once
#include "io/Stream.h"
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Writes a file in blocks of 4096 bytes without ever exposing a half-written file: the bytes go
// into "<file>.tmp" beside it, and only a save that wrote everything replaces the file, by an
// atomic rename, on close or destruction. A crash or a full disk mid-save leaves the previous
// content; a failed save is logged and removes the temporary file.
// Mode "create" creates or replaces the file; any other mode replaces an existing file only.
// While the file is open here, others may read it but not open it for writing.
class FileWriter : public Stream {
public:
    static constexpr std::size_t BufferSize = 4096;

    // On failure the writer is closed (the file system's opener reports the failure).
    FileWriter(const std::string& path, std::string_view mode);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    Stream& put(char c) override;
    bool atEnd() override { return true; }
    // Completes the save: writes the buffer, then replaces the file.
    void close() override;
    void flush() override;
    bool isOpen() const override;

protected:
    // Writes one block to the temporary file; false when not all of it was written. A derived
    // writer that overrides this must call close() in its own destructor, because the base
    // destructor no longer reaches the override.
    virtual bool writeBlock(const char* data, std::size_t size);

private:
    bool open(bool mayCreate);
    bool targetIsWritable(bool mayCreate) const;
    bool openTemporary();
    void finishSave();

    std::string path_;
    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t count_ = 0;
    bool failed_ = false;
};
