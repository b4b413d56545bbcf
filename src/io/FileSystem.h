#pragma once
#include "io/Stream.h"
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
class FileSystem {
public:
    static FileSystem& instance();
    // Destroys the instance; the next instance() starts with no search folders.
    static void destroy();

    void addSearchDirectory(std::string prefix);
    // The first stream that opens, or none. The caller owns it.
    std::unique_ptr<Stream> open(std::string_view name, std::string_view mode);
    // Whether some search folder holds a file of that name; logs nothing.
    bool contains(std::string_view name) const;
    // The file opener for one full path; logs "Cant open file <path>" when it gives nothing.
    static std::unique_ptr<Stream> openPath(const std::string& path, std::string_view mode);

private:
    static std::unique_ptr<Stream> tryPath(const std::string& path, std::string_view mode);
    static bool isKnownMode(std::string_view mode);
    static void logFailure(const std::string& path);

    std::vector<std::string> directories_;
};
