#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A new empty folder under the system's temporary folder, shared with no other test, process or
// clone: its name ends in random digits and it counts as made only when it did not exist before.
// It goes, with everything in it, when the object does. Header-only so that the fuzz targets and
// benchmarks use it without the test library.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        std::random_device seed;
        const std::filesystem::path parent = std::filesystem::temp_directory_path();
        do {
            path_ = parent / (prefix + "-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        } while (!std::filesystem::create_directory(path_));
    }

    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
