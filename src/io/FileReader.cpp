#include "io/FileReader.h"
#include "io/Logger.h"
#include "io/OpenFileRegistry.h"
#include <filesystem>
#include <system_error>

FileReader::FileReader(const std::string& path) : buffer_(BufferSize) {
    std::error_code error;
    // A folder opens like a file on this platform, but it is not a file the game can read.
    if (!std::filesystem::is_directory(path, error)) {
        file_ = std::fopen(path.c_str(), "rb");
    }
    if (file_ == nullptr) {
        return;
    }
    registryKey_ = OpenFileRegistry::keyFor(path);
    OpenFileRegistry::instance().addReader(registryKey_);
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

// A failed read counts as the end of the file.
void FileReader::refill() {
    position_ = 0;
    valid_ = 0;
    if (file_ == nullptr || ended_) {
        return;
    }
    valid_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    ended_ = valid_ == 0;
}
