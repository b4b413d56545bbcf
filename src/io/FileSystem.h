#pragma once
#include "io/PlayerFiles.h"
#include "io/Stream.h"
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Turns a bare file name into an open stream by trying each search folder in order.
// Modes: "read" (FileReader), "write" (an existing file only, replaced atomically on close),
// "create" (creates or truncates). A name that no folder gives a stream for logs
// "Cant open file <path>" once per folder tried; a name found in a later folder logs nothing.
// An unknown mode tries no file and logs nothing. A file that a FileReader holds open cannot be
// opened for "write" or "create" meanwhile.
// The player's files (io/PlayerFiles.h) are the exception: once their kind has a player folder,
// each is read from that folder first, and a save always goes there, making the folder (for its
// owner only) and the file (with the access its kind declares) as needed. No other name is saved:
// "write" or "create" of a name that is none of the player's files opens nothing and logs why.
class FileSystem {
public:
    // The file system of the running set of services; throws std::logic_error when there is none.
    static FileSystem& instance();

    void addSearchDirectory(std::string prefix);
    // The player's files of the kind are kept in the folder.
    void setPlayerFolder(PlayerFolder kind, std::string folder);
    // Removes what saves of the player's files left behind when they were cut off; for the start,
    // before anything is saved.
    void removeLeftoverTemporaries();
    // The first stream that opens, or none. The caller owns it.
    std::unique_ptr<Stream> open(std::string_view name, std::string_view mode);
    // Whether the player's folder of the name or some search folder holds a file of that name;
    // logs nothing.
    bool contains(std::string_view name) const;
    // Whether the name is one of the player's files and its kind has a player folder.
    bool keepsInPlayerFolder(std::string_view name) const { return playerFolderOf(name) != nullptr; }
    // Removes the player's file of that name; nothing for a name kept in no player folder.
    void remove(std::string_view name);
    // The file opener for one full path; logs "Cant open file <path>" when it gives nothing.
    static std::unique_ptr<Stream> openPath(const std::string& path, std::string_view mode);

private:
    static std::unique_ptr<Stream> tryPath(const std::string& path, std::string_view mode);
    // The player's folder of a name, or of a kind of the player's files; none when it has none.
    const std::string* playerFolderOf(std::string_view name) const;
    const std::string* folderOf(const PlayerFile& file) const;
    std::unique_ptr<Stream> openPlayerFile(const std::string& folder, const PlayerFile& file,
                                           std::string_view mode);
    static bool isKnownMode(std::string_view mode);
    static bool saves(std::string_view mode);
    static void logFailure(const std::string& path);

    std::vector<std::string> directories_;
    std::map<PlayerFolder, std::string> playerFolders_;
};
