#pragma once
#include "io/Stream.h"
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Writes a file in blocks of 4096 bytes without ever exposing a half-written file where it can
// be helped: the bytes go into a temporary file of a fresh name beside it, and only a save that
// wrote everything replaces the file, by an atomic rename, on close or destruction. A crash or
// a full disk mid-save leaves the previous content; a failed save is logged and removes the
// temporary file. When the folder takes no new file but the file itself may be written, the save
// is kept in memory and rewrites the file in place on close instead.
// Mode "create" creates or replaces the file; any other mode replaces an existing file only.
// While the file is open here, others may read it but not open it for writing.
class FileWriter : public Stream {
public:
    static constexpr std::size_t BufferSize = 4096;

    // Who may read and write the saved file: as the file was (a new one as the system makes
    // it), or its owner alone.
    enum class Access { asBefore, ownerOnly };

    // On failure the writer is closed (the file system's opener reports the failure).
    FileWriter(const std::string& path, std::string_view mode, Access access = Access::asBefore);
    // Removes the temporary files that saves of the file at path left behind when they were cut
    // off (a kill, a power cut): those beside it named as this writer names them, no other.
    static void removeLeftovers(const std::string& path);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    Stream& put(char c) override;
    // Fills the buffer by runs: the same blocks reach the file as with one put per character.
    void write(std::string_view text) override;
    bool atEnd() override { return true; }
    // Completes the save: writes the buffer, then replaces or rewrites the file.
    void close() override;
    void flush() override;
    bool isOpen() const override;
    // True once the save is known to have failed.
    bool failed() const override { return failed_; }

protected:
    // Writes one block to the file being written; false when not all of it was written. A
    // derived writer that overrides this must call close() in its own destructor, because the
    // base destructor no longer reaches the override.
    virtual bool writeBlock(const char* data, std::size_t size);

private:
    enum class Method { none, replace, inPlace };

    bool open(bool mayCreate);
    bool targetIsWritable(bool mayCreate) const;
    // Creates a temporary file of a name nobody uses, never opening one that exists.
    bool openTemporary();
    void finishReplace();
    void finishInPlace();
    bool writeHeld();
    void reportFailure();

    std::string path_;
    std::string target_;
    std::string temporary_;
    Access access_;
    Method method_ = Method::none;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t count_ = 0;
    // An in-place save: everything written, until close.
    std::string held_;
    bool failed_ = false;
};
