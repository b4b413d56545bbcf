#include "io/FileWriter.h"
#include "base/Utf8Path.h"
#include "io/Logger.h"
#include "io/OpenFileRegistry.h"
#include "platform/FileSync.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t suffixDigits = 16;
constexpr std::string_view temporaryEnd = ".tmp";

// Names that another save, another process or a stale leftover will not hold.
std::string uniqueSuffix() {
    static const std::uint64_t salt = (std::uint64_t{std::random_device()()} << 32) | std::random_device()();
    static std::atomic<std::uint64_t> counter{0};
    const std::uint64_t value = salt ^ (++counter * 0x9e3779b97f4a7c15ULL);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (int shift = static_cast<int>(4 * (suffixDigits - 1)); shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xf];
    }
    return text;
}

// "<file name>.<suffix>.tmp", the suffix as uniqueSuffix() makes it.
bool isTemporaryOf(const std::string& fileName, const std::string& candidate) {
    if (candidate.size() != fileName.size() + 1 + suffixDigits + temporaryEnd.size() ||
        !candidate.starts_with(fileName + ".") || !candidate.ends_with(temporaryEnd)) {
        return false;
    }
    const std::string_view suffix = std::string_view(candidate).substr(fileName.size() + 1, suffixDigits);
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

FileWriter::FileWriter(const std::string& path, std::string_view mode, Access access)
    : path_(path), target_(OpenFileRegistry::keyFor(path)), access_(access), buffer_(BufferSize) {
    open(mode == "create");
}

FileWriter::~FileWriter() {
    close();
}

void FileWriter::removeLeftovers(const std::string& path) {
    const fs::path target = utf8Path(OpenFileRegistry::keyFor(path));
    const std::string fileName = utf8Text(target.filename());
    std::error_code error;
    for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (isTemporaryOf(fileName, utf8Text(entry->path().filename())) && entry->is_regular_file(error)) {
            fs::remove(entry->path(), error);
        }
    }
}

Stream& FileWriter::put(char c) {
    if (method_ == Method::none) {
        return *this;
    }
    buffer_[count_++] = c;
    if (count_ == buffer_.size()) {
        flush();
    }
    return *this;
}

void FileWriter::write(std::string_view text) {
    if (method_ == Method::none) {
        return;
    }
    while (!text.empty()) {
        const std::size_t taken = std::min(text.size(), buffer_.size() - count_);
        std::memcpy(buffer_.data() + count_, text.data(), taken);
        count_ += taken;
        text.remove_prefix(taken);
        if (count_ == buffer_.size()) {
            flush();
        }
    }
}

void FileWriter::flush() {
    if (count_ == 0) {
        return;
    }
    if (method_ == Method::inPlace) {
        held_.append(buffer_.data(), count_);
    } else if (!failed_) {
        // After one failed block the save is lost anyway; the rest is not written.
        failed_ = !writeBlock(buffer_.data(), count_);
    }
    count_ = 0;
}

void FileWriter::close() {
    if (method_ == Method::none) {
        return;
    }
    flush();
    if (method_ == Method::replace) {
        finishReplace();
    } else {
        finishInPlace();
    }
    method_ = Method::none;
    OpenFileRegistry::instance().removeWriter(target_);
}

bool FileWriter::isOpen() const {
    return method_ != Method::none;
}

bool FileWriter::writeBlock(const char* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        written += std::fwrite(data + written, 1, size - written, file_);
        if (written < size) {
            // A signal that interrupts the write is no failure: the rest is written again.
            if (errno != EINTR || !std::ferror(file_)) {
                return false;
            }
            std::clearerr(file_);
        }
    }
    return true;
}

bool FileWriter::open(bool mayCreate) {
    // The target is the resolved path, so a save through a link rewrites the file it points to.
    if (!OpenFileRegistry::instance().tryAddWriter(target_)) {
        return false;
    }
    if (targetIsWritable(mayCreate)) {
        std::error_code error;
        if (openTemporary()) {
            method_ = Method::replace;
        } else if (fs::exists(utf8Path(target_), error)) {
            method_ = Method::inPlace;
        }
    }
    if (method_ == Method::none) {
        OpenFileRegistry::instance().removeWriter(target_);
    }
    return method_ != Method::none;
}

bool FileWriter::targetIsWritable(bool mayCreate) const {
    std::error_code error;
    const fs::file_status status = fs::status(utf8Path(target_), error);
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
    for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
        temporary_ = target_ + "." + uniqueSuffix() + ".tmp";
        file_ = filesync::createNew(temporary_);
        if (file_ == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (file_ == nullptr) {
        temporary_.clear();
        return false;
    }
    // Blocks go straight to the file, so a full disk shows at the block that did not fit.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    std::error_code error;
    const fs::file_status original = fs::status(utf8Path(target_), error);
    if (access_ == Access::ownerOnly) {
        fs::permissions(utf8Path(temporary_), fs::perms::owner_read | fs::perms::owner_write, error);
    } else if (fs::exists(original)) {
        fs::permissions(utf8Path(temporary_), original.permissions(), error);
    }
    return true;
}

void FileWriter::finishReplace() {
    // The new contents must be on the disk before they replace the old file, or a power cut
    // right after the rename could leave neither.
    if (!failed_ && !filesync::toDisk(file_)) {
        failed_ = true;
    }
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    if (!failed_ && !filesync::replace(temporary_, target_)) {
        failed_ = true;
    }
    if (failed_) {
        std::error_code error;
        fs::remove(utf8Path(temporary_), error);
        reportFailure();
        return;
    }
    // The rename itself lives in the folder, which must reach the disk for the new name to last.
    filesync::folderToDisk(utf8Text(utf8Path(target_).parent_path()));
}

void FileWriter::finishInPlace() {
    file_ = std::fopen(target_.c_str(), "wb");
    if (file_ == nullptr) {
        failed_ = true;
        reportFailure();
        return;
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    failed_ = !writeHeld() || !filesync::toDisk(file_);
    if (std::fclose(file_) != 0) {
        failed_ = true;
    }
    file_ = nullptr;
    held_.clear();
    if (failed_) {
        reportFailure();
    }
}

bool FileWriter::writeHeld() {
    for (std::size_t at = 0; at < held_.size(); at += BufferSize) {
        if (!writeBlock(held_.data() + at, std::min(BufferSize, held_.size() - at))) {
            return false;
        }
    }
    return true;
}

void FileWriter::reportFailure() {
    Logger::error() << "Cant save file " << path_ << "\r\n";
}
