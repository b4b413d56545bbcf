#pragma once
#include "2d/DDRenderer2D.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/HeadlessDisplay.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Each test runs in a fresh folder that is the current directory and the one search folder,
// with a DDRenderer2D over a headless display installed as the process-wide renderer.
class RenderFolderTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("gridbloom-render-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
        FileSystem::instance().addSearchDirectory("./");
    }

    void TearDown() override {
        Renderer::destroy();
        Logger::shutdown();
        FileSystem::destroy();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    // Installs a new renderer; it reads "DDRenderer2D.xml" if the test wrote one.
    DDRenderer2D& startRenderer() {
        return static_cast<DDRenderer2D&>(Renderer::install(std::make_unique<DDRenderer2D>(display_)));
    }

    static void writeFile(const std::string& path, const std::string& content) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // 3-byte pixels (blue, green, red) from XRGB values, rows packed.
    static std::vector<std::uint8_t> bgr(const std::vector<std::uint32_t>& pixels) {
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t p : pixels) {
            bytes.push_back(static_cast<std::uint8_t>(p));
            bytes.push_back(static_cast<std::uint8_t>(p >> 8));
            bytes.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        return bytes;
    }

    HeadlessDisplay display_;

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
