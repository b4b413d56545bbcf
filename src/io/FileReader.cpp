#include "io/FileReader.h"
#include "base/Utf8Path.h"
#include "io/Logger.h"
#include "io/OpenFileRegistry.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// A signal that arrives while the file opens is no reason to fail.
std::FILE* openForReading(const std::string& path) {
    std::FILE* file = nullptr;
    do {
        errno = 0;
        file = std::fopen(path.c_str(), "rb");
    } while (file == nullptr && errno == EINTR);
    return file;
}

} // namespace

FileReader::FileReader(const std::string& path) : buffer_(BufferSize) {
    std::error_code error;
    // A folder opens like a file on this platform, but it is not a file the game can read.
    if (!std::filesystem::is_directory(utf8Path(path), error)) {
        file_ = openForReading(path);
    }
    if (file_ == nullptr) {
        return;
    }
    registryKey_ = OpenFileRegistry::keyFor(path);
    OpenFileRegistry::instance().addReader(registryKey_);
    if (std::filesystem::is_regular_file(utf8Path(path), error)) {
        const std::uintmax_t bytes = std::filesystem::file_size(utf8Path(path), error);
        if (!error) {
            size_ = bytes;
        }
    }
}

FileReader::~FileReader() {
    close();
}

Stream& FileReader::get(char& c) {
    if (!hasUnread()) {
        refill();
    }
    if (hasUnread()) {
        c = buffer_[position_++];
    }
    return *this;
}

int FileReader::read(char* buffer, int count) {
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    std::size_t stored = 0;
    while (stored < wanted) {
        if (!hasUnread()) {
            // What the buffer could only pass on goes to the caller without the detour.
            if (wanted - stored >= buffer_.size()) {
                stored += readFile(buffer + stored, wanted - stored);
                break;
            }
            refill();
            if (!hasUnread()) {
                break;
            }
        }
        const std::size_t taken = std::min(valid_ - position_, wanted - stored);
        std::memcpy(buffer + stored, buffer_.data() + position_, taken);
        position_ += taken;
        stored += taken;
    }
    return static_cast<int>(stored);
}

bool FileReader::atEnd() {
    if (!hasUnread()) {
        refill();
    }
    return !hasUnread();
}

void FileReader::close() {
    if (file_ == nullptr) {
        return;
    }
    std::fclose(file_);
    file_ = nullptr;
    OpenFileRegistry::instance().removeReader(registryKey_);
}

void FileReader::seek(long position) {
    if (file_ != nullptr) {
        std::fseek(file_, position, SEEK_SET);
    }
    position_ = 0;
    valid_ = 0;
    ended_ = false;
}

bool FileReader::isOpen() const {
    return file_ != nullptr;
}

void FileReader::refill() {
    position_ = 0;
    valid_ = readFile(buffer_.data(), buffer_.size());
}

// Reads wanted bytes, or as many as the file goes on. A read that a signal interrupted, or one
// that delivered less than asked, is no end: only the end of the file or a failed read is.
std::size_t FileReader::readFile(char* target, std::size_t wanted) {
    std::size_t got = 0;
    while (file_ != nullptr && !ended_ && got < wanted) {
        errno = 0;
        got += std::fread(target + got, 1, wanted - got, file_);
        if (std::ferror(file_) != 0 && errno == EINTR) {
            std::clearerr(file_);
        } else if (std::feof(file_) != 0 || std::ferror(file_) != 0) {
            ended_ = true;
        }
    }
    return got;
}
