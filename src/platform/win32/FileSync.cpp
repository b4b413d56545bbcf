#include "platform/FileSync.h"
#include "platform/win32/WideText.h"
#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <vector>
#include <windows.h>

namespace filesync {

namespace {

bool flushHandle(HANDLE file) {
    return file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0;
}

bool readWhole(const std::wstring& path, std::vector<char>& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size{};
    bool read = GetFileSizeEx(file, &size) != 0 && size.QuadPart < MAXDWORD;
    DWORD got = 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        read = bytes.empty() ||
               (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) != 0 &&
                got == bytes.size());
    }
    CloseHandle(file);
    return read;
}

// A file another program holds open without letting it be deleted (a reader, a virus scanner)
// cannot be replaced, but may still be written: the new bytes go over the old ones.
bool rewriteInPlace(const std::wstring& from, const std::wstring& to) {
    std::vector<char> bytes;
    if (!readWhole(from, bytes)) {
        return false;
    }
    HANDLE file = CreateFileW(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    bool done = bytes.empty() ||
                (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
                 written == bytes.size());
    done = done && SetEndOfFile(file) != 0 && flushHandle(file);
    CloseHandle(file);
    return done && DeleteFileW(from.c_str()) != 0;
}

} // namespace

bool toDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
    return flushHandle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
}

// The folder entry of a replace is written through by the replace itself; a folder has nothing
// more to flush.
bool folderToDisk(const std::string&) {
    return true;
}

bool replace(const std::string& from, const std::string& to) {
    const std::wstring source = widetext::widen(from);
    const std::wstring target = widetext::widen(to);
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
        0) {
        return true;
    }
    return GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES && rewriteInPlace(source, target);
}

std::FILE* createNew(const std::string& path) {
    HANDLE handle = CreateFileW(widetext::widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST : EACCES;
        return nullptr;
    }
    // The C library's descriptor and stream take the handle over and close it with the stream.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "wb");
    if (file == nullptr) {
        _close(descriptor);
    }
    return file;
}

// Access lists decide, which only an attempt reads right.
std::optional<std::string> whyNoFileCanBeSaved(const std::string&) {
    return std::nullopt;
}

// The player's folders are private by their access lists; a file keeps no mode of its own.
std::FILE* openOwnerOnly(const std::string& path) {
    return _wfopen(widetext::widen(path).c_str(), L"wb");
}

} // namespace filesync
