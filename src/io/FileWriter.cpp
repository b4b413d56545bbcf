#include "io/FileWriter.h"
#include "io/Logger.h"
#include "io/OpenFileRegistry.h"
#include "platform/FileSync.h"
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

FileWriter::FileWriter(const std::string& path, std::string_view mode)
    : path_(path), target_(OpenFileRegistry::keyFor(path)), temporary_(target_ + ".tmp"),
      buffer_(BufferSize) {
    open(mode == "create");
}

FileWriter::~FileWriter() {
    close();
}

Stream& FileWriter::put(char c) {
    if (file_ == nullptr) {
        return *this;
    }
    buffer_[count_++] = c;
    if (count_ == buffer_.size()) {
        flush();
    }
    return *this;
}

void FileWriter::flush() {
    if (count_ == 0) {
        return;
    }
    // After one failed block the save is lost anyway; the rest is not written.
    if (!failed_) {
        failed_ = !writeBlock(buffer_.data(), count_);
    }
    count_ = 0;
}

void FileWriter::close() {
    if (file_ == nullptr) {
        return;
    }
    flush();
    finishSave();
    OpenFileRegistry::instance().removeWriter(target_);
}

bool FileWriter::isOpen() const {
    return file_ != nullptr;
}

bool FileWriter::writeBlock(const char* data, std::size_t size) {
    return std::fwrite(data, 1, size, file_) == size;
}

bool FileWriter::open(bool mayCreate) {
    // The target is the resolved path, so a save through a link rewrites the file it points to.
    if (!OpenFileRegistry::instance().tryAddWriter(target_)) {
        return false;
    }
    if (!targetIsWritable(mayCreate) || !openTemporary()) {
        OpenFileRegistry::instance().removeWriter(target_);
        return false;
    }
    return true;
}

bool FileWriter::targetIsWritable(bool mayCreate) const {
    std::error_code error;
    const fs::file_status status = fs::status(target_, error);
    if (!fs::exists(status)) {
        return mayCreate;
    }
    if (!fs::is_regular_file(status)) {
        return false;
    }
    // Opening for update without truncating proves the right to write and keeps the content.
    std::FILE* probe = std::fopen(target_.c_str(), "r+b");
    if (probe == nullptr) {
        return false;
    }
    std::fclose(probe);
    return true;
}

bool FileWriter::openTemporary() {
    // A temporary file left by an interrupted save is stale; "x" then refuses to follow
    // anything that appears under its name meanwhile.
    std::remove(temporary_.c_str());
    file_ = std::fopen(temporary_.c_str(), "wbx");
    if (file_ == nullptr) {
        return false;
    }
    // Blocks go straight to the file, so a full disk shows at the block that did not fit.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    std::error_code error;
    const fs::file_status original = fs::status(target_, error);
    if (fs::exists(original)) {
        fs::permissions(temporary_, original.permissions(), error);
    }
    return true;
}

void FileWriter::finishSave() {
    // The new contents must be on the disk before they replace the old file, or a power cut
    // right after the rename could leave neither.
    if (!failed_ && !filesync::toDisk(file_)) {
        failed_ = true;
    }
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    std::error_code error;
    if (!failed_) {
        fs::rename(temporary_, target_, error);
        failed_ = static_cast<bool>(error);
    }
    if (failed_) {
        fs::remove(temporary_, error);
        Logger::error() << "Cant save file " << path_ << "\r\n";
    }
}
