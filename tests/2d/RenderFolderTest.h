#pragma once
#include "2d/DDRenderer2D.h"
#include "io/FileSystem.h"
#include "support/FolderTest.h"
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Each test runs in a fresh folder that is the current directory and the one search folder,
// whose services start a DDRenderer2D over a headless display when the test asks.
class RenderFolderTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        FileSystem::instance().addSearchDirectory("./");
    }

    // Starts a new renderer over a new display; it reads "DDRenderer2D.xml" if the test wrote one.
    DDRenderer2D& startRenderer() { return static_cast<DDRenderer2D&>(services().startRenderer()); }
    // The display of the renderer started last.
    HeadlessDisplay& display() { return *headless_.display; }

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
};
