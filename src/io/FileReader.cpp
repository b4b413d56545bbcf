#include "io/FileReader.h"
#include "io/Logger.h"
#include "io/OpenFileRegistry.h"
#include <cerrno>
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
    if (!std::filesystem::is_directory(path, error)) {
        file_ = openForReading(path);
    }
    if (file_ == nullptr) {
        return;
    }
    registryKey_ = OpenFileRegistry::keyFor(path);
    OpenFileRegistry::instance().addReader(registryKey_);
    if (std::filesystem::is_regular_file(path, error)) {
        const std::uintmax_t bytes = std::filesystem::file_size(path, error);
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

// Fills the buffer as far as the file goes. A read that a signal interrupted, or one that
// delivered less than asked, is no end: only the end of the file or a failed read is.
void FileReader::refill() {
    position_ = 0;
    valid_ = 0;
    while (file_ != nullptr && !ended_ && valid_ < buffer_.size()) {
        errno = 0;
        valid_ += std::fread(buffer_.data() + valid_, 1, buffer_.size() - valid_, file_);
        if (std::ferror(file_) != 0 && errno == EINTR) {
            std::clearerr(file_);
        } else if (std::feof(file_) != 0 || std::ferror(file_) != 0) {
            ended_ = true;
        }
    }
}
