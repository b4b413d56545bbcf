#pragma once
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A temporary folder as the current folder and the file system's only search folder, for tile
// animations written by the test, with a fresh set of services and a software renderer to load
// them into. Removed (and the services ended) when destroyed.
class TileDataFolder {
public:
    explicit TileDataFolder(const std::string& testName);
    ~TileDataFolder();
    TileDataFolder(const TileDataFolder&) = delete;
    TileDataFolder& operator=(const TileDataFolder&) = delete;

    // An animation of 32 x 32 frames from "tiles.bmp", the frames' left edges given in pixels.
    void writeAnimation(const std::string& name, const char* delay, const std::string& frameLefts) const;
    // "tiles.bmp": 32 x 32 blocks side by side, each filled with one colour (red, green, blue).
    void writeTiles(const std::vector<std::array<std::uint8_t, 3>>& colours) const;

private:
    ScratchFolder scratch_;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    std::unique_ptr<HeadlessServices> services_;
};
