/*
 * Finds the folder for a bare file name and opens a stream there. A name on the player's list
 * whose kind has a folder goes to that folder first: a save ends there, opened or not, while a
 * read that gets nothing goes on to the search folders. Opening by path comes down to tryPath,
 * except for a save in a player folder, which makes its FileWriter directly to pass on the file's
 * access. tryPath itself logs nothing, so its callers decide whether a miss is worth reporting.
 */
#include "io/FileSystem.h"
#include "base/ServiceSlot.h"
#include "base/Utf8Path.h"
#include "io/FileReader.h"
#include "io/FileWriter.h"
#include "io/Logger.h"
#include <filesystem>
#include <system_error>

FileSystem& FileSystem::instance() {
    return ServiceSlot<FileSystem>::required("no file system is current");
}

void FileSystem::addSearchDirectory(std::string prefix) {
    // The prefix is later joined to the name as plain text, so it must bring its own separator:
    // "data/" and "a.xml" give "data/a.xml", but "data" gives "dataa.xml".
    directories_.push_back(std::move(prefix));
}

void FileSystem::setPlayerFolder(PlayerFolder kind, std::string folder) {
    playerFolders_[kind] = std::move(folder);
}

void FileSystem::removeLeftoverTemporaries() {
    for (const PlayerFile& file : playerfiles::all) {
        if (const std::string* folder = folderOf(file)) {
            FileWriter::removeLeftovers(genericUtf8Text(utf8Path(*folder) / utf8Path(file.name)));
        }
    }
}

const std::string* FileSystem::playerFolderOf(std::string_view name) const {
    const PlayerFile* file = playerfiles::find(name);
    return file ? folderOf(*file) : nullptr;
}

const std::string* FileSystem::folderOf(const PlayerFile& file) const {
    const auto folder = playerFolders_.find(file.folder);
    return folder == playerFolders_.end() ? nullptr : &folder->second;
}

std::unique_ptr<Stream> FileSystem::openPlayerFile(const std::string& folder, const PlayerFile& file,
                                                   std::string_view mode) {
    // Forward slashes on every system, as in the search folders' paths.
    const std::string path = genericUtf8Text(utf8Path(folder) / utf8Path(file.name));
    if (mode == "read") {
        return tryPath(path, mode);
    }
    std::error_code error;
    // Only a folder that was missing gets the owner's rights; an existing one keeps its own.
    // Errors are passed over here because a folder that could not be made shows up as a writer
    // that does not open.
    if (!std::filesystem::is_directory(utf8Path(folder), error)) {
        std::filesystem::create_directories(utf8Path(folder), error);
        std::filesystem::permissions(utf8Path(folder), std::filesystem::perms::owner_all, error);
    }
    // Always "create", even when the caller asked for "write": the first save finds no file to
    // replace.
    auto stream = std::make_unique<FileWriter>(path, "create", file.access);
    if (!stream->isOpen()) {
        logFailure(path);
        return nullptr;
    }
    return stream;
}

std::unique_ptr<Stream> FileSystem::open(std::string_view name, std::string_view mode) {
    const PlayerFile* file = playerfiles::find(name);
    if (saves(mode) && !file) {
        Logger::error() << "Cant save " << name << ": it is none of the player's files\r\n";
        return nullptr;
    }
    // A player's file whose kind has no folder yet falls through to the search folders, for saves
    // too.
    if (const std::string* folder = file ? folderOf(*file) : nullptr; folder && isKnownMode(mode)) {
        auto stream = openPlayerFile(*folder, *file, mode);
        // A failed save must not land in a search folder, and openPlayerFile has already logged
        // it; only a read goes on.
        if (stream || mode != "read") {
            return stream;
        }
    }
    std::vector<std::string> tried;
    for (const std::string& prefix : directories_) {
        std::string path = prefix;
        path += name;
        if (auto stream = tryPath(path, mode)) {
            return stream;
        }
        tried.push_back(std::move(path));
    }
    // Every file lives in one of the folders, so only a file found in none of them is a problem;
    // then each path tried is reported.
    if (isKnownMode(mode)) {
        for (const std::string& path : tried) {
            logFailure(path);
        }
    }
    return nullptr;
}

void FileSystem::remove(std::string_view name) {
    if (const std::string* folder = playerFolderOf(name)) {
        std::error_code error;
        // A copy in a search folder stays, so a later read may still open that one. A file that is
        // already gone is no error.
        std::filesystem::remove(utf8Path(*folder) / utf8Path(name), error);
    }
}

bool FileSystem::contains(std::string_view name) const {
    std::error_code error;
    if (const std::string* folder = playerFolderOf(name);
        folder && std::filesystem::is_regular_file(utf8Path(*folder) / utf8Path(name), error)) {
        return true;
    }
    for (const std::string& prefix : directories_) {
        std::string path = prefix;
        path += name;
        if (std::filesystem::is_regular_file(utf8Path(path), error)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Stream> FileSystem::openPath(const std::string& path, std::string_view mode) {
    auto stream = tryPath(path, mode);
    if (!stream && isKnownMode(mode)) {
        logFailure(path);
    }
    return stream;
}

bool FileSystem::isKnownMode(std::string_view mode) {
    return mode == "read" || saves(mode);
}

bool FileSystem::saves(std::string_view mode) {
    return mode == "write" || mode == "create";
}

void FileSystem::logFailure(const std::string& path) {
    Logger::error() << "Cant open file " << path << "\r\n";
}

// An unknown mode opens nothing and logs nothing: no file was tried.
std::unique_ptr<Stream> FileSystem::tryPath(const std::string& path, std::string_view mode) {
    std::unique_ptr<Stream> stream;
    if (mode == "read") {
        stream = std::make_unique<FileReader>(path);
    } else if (mode == "write" || mode == "create") {
        stream = std::make_unique<FileWriter>(path, mode);
    }
    // The constructors report failure through isOpen, so a closed stream becomes null here and
    // callers need only one test.
    if (stream && !stream->isOpen()) {
        stream.reset();
    }
    return stream;
}
