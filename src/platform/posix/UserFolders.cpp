#include "platform/posix/UserFolders.h"
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* gameFolder = "gridbloom";

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        return user->pw_dir;
    }
    return fs::temp_directory_path();
}

// An XDG folder from its variable; unset, empty or relative (which the XDG base-directory rules
// say to ignore), the usual folder under the home.
fs::path baseFolder(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    if (value && *value && fs::path(value).is_absolute()) {
        return value;
    }
    return homeFolder() / fallback;
}

// The running program's folder; empty when the system does not say.
fs::path programFolder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

} // namespace

GameFolders userFolders(const std::string& dataFromProgram) {
    GameFolders folders;
    if (const fs::path program = programFolder(); !program.empty()) {
        folders.dataCandidates = {program.string(), (program / dataFromProgram).lexically_normal().string()};
    }
    folders.settings = (baseFolder("XDG_CONFIG_HOME", ".config") / gameFolder).string();
    folders.hiscores = (baseFolder("XDG_DATA_HOME", ".local/share") / gameFolder).string();
    folders.log = (baseFolder("XDG_STATE_HOME", ".local/state") / gameFolder).string();
    return folders;
}
