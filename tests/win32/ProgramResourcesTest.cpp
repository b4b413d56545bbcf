#include "platform/win32/WideText.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

// What Explorer, the Task Manager and the system read from the game's program and its
// installer: the version resource, through the system's own version functions, and the
// manifest's settings, through the system's own manifest reader (a setting in the wrong XML
// namespace is no setting). The expected texts are the build's settings (tests/CMakeLists.txt).
namespace {

class VersionResource {
public:
    explicit VersionResource(const std::filesystem::path& file) {
        DWORD unused = 0;
        const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &unused);
        if (size == 0) {
            return;
        }
        block_.resize(size);
        if (!GetFileVersionInfoW(file.c_str(), 0, size, block_.data())) {
            block_.clear();
        }
    }

    bool present() const { return !block_.empty(); }

    // The four numbers of the fixed part, "1.1.0.0".
    std::string fixedVersion() const {
        void* value = nullptr;
        UINT length = 0;
        if (!present() || !VerQueryValueW(block_.data(), L"\\", &value, &length) ||
            length < sizeof(VS_FIXEDFILEINFO)) {
            return {};
        }
        const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
        return std::to_string(HIWORD(fixed.dwFileVersionMS)) + "." +
               std::to_string(LOWORD(fixed.dwFileVersionMS)) + "." +
               std::to_string(HIWORD(fixed.dwFileVersionLS)) + "." +
               std::to_string(LOWORD(fixed.dwFileVersionLS));
    }

    // A text of the first language the resource lists, as Explorer shows it.
    std::optional<std::string> text(const std::wstring& name) const {
        void* value = nullptr;
        UINT length = 0;
        if (!present() || !VerQueryValueW(block_.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
            length < 4) {
            return std::nullopt;
        }
        const auto* translation = static_cast<const WORD*>(value);
        wchar_t path[128];
        std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1],
                      name.c_str());
        if (!VerQueryValueW(block_.data(), path, &value, &length) || length == 0) {
            return std::nullopt;
        }
        return widetext::narrow(static_cast<const wchar_t*>(value));
    }

private:
    std::vector<std::byte> block_;
};

// A setting of the manifest (resource 1) of a program, as the system reads it; none when the
// manifest lacks it.
std::optional<std::string> manifestSetting(const std::filesystem::path& program, const wchar_t* space,
                                           const wchar_t* name) {
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = program.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE context = CreateActCtxW(&request);
    if (context == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    wchar_t value[256]{};
    SIZE_T written = 0;
    const bool found = QueryActCtxSettingsW(0, context, space, name, value, 256, &written);
    ReleaseActCtx(context);
    return found ? std::optional<std::string>(widetext::narrow(value)) : std::nullopt;
}

// The project's version as Windows' four numbers: "1.01" is 1.1.0.0.
std::string fourNumbers(const std::string& version) {
    std::istringstream parts(version);
    std::string part;
    std::string numbers;
    int count = 0;
    while (std::getline(parts, part, '.')) {
        numbers += (count++ == 0 ? "" : ".") + std::to_string(std::stoi(part));
    }
    for (; count < 4; ++count) {
        numbers += ".0";
    }
    return numbers;
}

// "Copyright (c) YEAR HOLDER. MIT License.": the licence's copyright line and its name.
std::string copyrightOfLicence() {
    std::ifstream licence(GRIDBLOOM_LICENSE);
    std::string name;
    std::getline(licence, name);
    for (std::string line; std::getline(licence, line);) {
        if (line.rfind("Copyright ", 0) == 0) {
            return line + ". " + name + ".";
        }
    }
    return {};
}

struct Program {
    std::string label;
    std::filesystem::path file;
    std::string description;
    // The installer's original name is whatever the release names it.
    std::optional<std::string> originalName;
    bool carriesManifest;
};

std::vector<Program> programs() {
    std::vector<Program> list{{"the test build's game",
                               std::filesystem::path(GRIDBLOOM_GAME_DIR) / "gridbloom.exe", "Gridbloom",
                               "gridbloom.exe", true}};
    // The shipped game and installer, when this build was told where they are (make test-windows).
    if (std::string(GRIDBLOOM_SHIPPED_GAME_DIR) != "") {
        list.push_back({"the shipped game",
                        std::filesystem::path(GRIDBLOOM_SHIPPED_GAME_DIR) / "gridbloom.exe", "Gridbloom",
                        "gridbloom.exe", true});
    }
    if (std::string(GRIDBLOOM_SHIPPED_SETUP) != "") {
        list.push_back({"the installer", GRIDBLOOM_SHIPPED_SETUP, "Gridbloom Setup", std::nullopt, false});
    }
    return list;
}

} // namespace

TEST(ProgramResourcesTest, TheGameAndItsInstallerNameTheirProductVersionAndMaker) {
    const std::string copyright = copyrightOfLicence();
    ASSERT_NE(copyright, "") << GRIDBLOOM_LICENSE << " holds no copyright line";
    for (const Program& program : programs()) {
        SCOPED_TRACE(program.label + ": " + program.file.string());
        const VersionResource version(program.file);
        if (!version.present()) {
            ADD_FAILURE() << "no version resource";
            continue;
        }
        EXPECT_EQ(version.fixedVersion(), fourNumbers(GRIDBLOOM_VERSION));
        const std::map<std::wstring, std::string> expected{{L"ProductName", "Gridbloom"},
                                                           {L"ProductVersion", GRIDBLOOM_VERSION},
                                                           {L"FileVersion", GRIDBLOOM_VERSION},
                                                           {L"CompanyName", GRIDBLOOM_VENDOR},
                                                           {L"FileDescription", program.description},
                                                           {L"LegalCopyright", copyright}};
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(version.text(name), value) << widetext::narrow(name);
        }
        if (program.originalName) {
            EXPECT_EQ(version.text(L"OriginalFilename"), *program.originalName);
        }
    }
}

TEST(ProgramResourcesTest, TheGamesManifestAsksForUtf8AndDeclaresItselfAwareOfEachScreensScale) {
    for (const Program& program : programs()) {
        if (!program.carriesManifest) {
            continue;
        }
        SCOPED_TRACE(program.label + ": " + program.file.string());
        EXPECT_EQ(manifestSetting(program.file, L"http://schemas.microsoft.com/SMI/2019/WindowsSettings",
                                  L"activeCodePage"),
                  "UTF-8");
        // Windows 10 from 1703 on reads the first; older systems the second.
        EXPECT_EQ(manifestSetting(program.file, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                  L"dpiAwareness"),
                  "PerMonitorV2, PerMonitor");
        EXPECT_EQ(manifestSetting(program.file, L"http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                                  L"dpiAware"),
                  "true/pm");
    }
}
