#include "platform/FileSync.h"
#include "platform/web/BrowserImports.h"

// The player's folders live in memory and are copied into the browser's storage: "on the disk"
// means a copy has been asked for, which the page makes soon after, between frames.
namespace filesync {

bool toDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
    gridbloom_storage_store();
    return true;
}

bool folderToDisk(const std::string&) {
    gridbloom_storage_store();
    return true;
}

bool replace(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::FILE* createNew(const std::string& path) {
    return std::fopen(path.c_str(), "wbx");
}

// The player's folders are the page's own, always writable.
std::optional<std::string> whyNoFileCanBeSaved(const std::string&) {
    return std::nullopt;
}

std::FILE* openOwnerOnly(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

} // namespace filesync
