/*
 * Builds the game's folder paths from the program's own location and the user's application data
 * folders. Each data folder is looked up in its environment variable first, then as a known
 * folder, and last falls back to the temporary folder; all paths leave here as UTF-8.
 */
#include "platform/win32/AppDataFolders.h"
#include "platform/win32/WideText.h"
#include <cstdlib>
#include <filesystem>
#include <string>
#include <windows.h>

// The shell's headers build on windows.h.
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* gameFolder = L"Gridbloom";

// The variable when it names an absolute folder (how the system sets it, and how a test moves
// the folders aside); the known folder otherwise.
fs::path baseFolder(const wchar_t* variable, REFKNOWNFOLDERID known) {
    if (const wchar_t* value = _wgetenv(variable); value && *value && fs::path(value).is_absolute()) {
        return value;
    }
    PWSTR path = nullptr;
    fs::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(known, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = path;
    }
    // The shell allocates the path, so it is freed here once folder holds a copy; freeing null is
    // harmless.
    CoTaskMemFree(path);
    return folder.empty() ? fs::temp_directory_path() : folder;
}

fs::path programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A result as long as the buffer means the path was cut off. A path of 300 characters
        // fills the first 260, so the buffer doubles to 520 and the next call fits.
        if (length < path.size()) {
            path.resize(length);
            return fs::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
}

std::string utf8(const fs::path& path) {
    return widetext::narrow(path.native());
}

} // namespace

GameFolders appDataFolders() {
    GameFolders folders;
    if (const fs::path program = programFolder(); !program.empty()) {
        folders.dataCandidates = {utf8(program)};
    }
    const fs::path roaming = baseFolder(L"APPDATA", FOLDERID_RoamingAppData) / gameFolder;
    folders.settings = utf8(roaming);
    folders.hiscores = utf8(roaming);
    folders.log = utf8(baseFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData) / gameFolder);
    return folders;
}
