#include "io/FileSystem.h"
#include "io/FileReader.h"
#include "io/FileWriter.h"

namespace {

std::unique_ptr<FileSystem>& current() {
    static std::unique_ptr<FileSystem> fileSystem;
    return fileSystem;
}

} // namespace

FileSystem& FileSystem::instance() {
    auto& fileSystem = current();
    if (!fileSystem) {
        fileSystem = std::make_unique<FileSystem>();
    }
    return *fileSystem;
}

void FileSystem::destroy() {
    current().reset();
}

void FileSystem::addSearchDirectory(std::string prefix) {
    directories_.push_back(std::move(prefix));
}

std::unique_ptr<Stream> FileSystem::open(std::string_view name, std::string_view mode) {
    for (const std::string& prefix : directories_) {
        std::string path = prefix;
        path += name;
        if (auto stream = openPath(path, mode)) {
            return stream;
        }
    }
    return nullptr;
}

// An unknown mode opens nothing and logs nothing: no file was tried.
std::unique_ptr<Stream> FileSystem::openPath(const std::string& path, std::string_view mode) {
    std::unique_ptr<Stream> stream;
    if (mode == "read") {
        stream = std::make_unique<FileReader>(path);
    } else if (mode == "write" || mode == "create") {
        stream = std::make_unique<FileWriter>(path, mode);
    }
    if (stream && !stream->isOpen()) {
        stream.reset();
    }
    return stream;
}
