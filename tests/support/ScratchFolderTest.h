#pragma once
#include "support/ScratchFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

// Runs each test inside a fresh empty folder that is the current directory, so "gamelog.log"
// and every relative path belong to that test alone. The fixtures built on it add the services.
class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        scratch_ = std::make_unique<ScratchFolder>("gridbloom-test");
        folder_ = scratch_->path();
        std::filesystem::current_path(folder_);
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        scratch_.reset();
    }

    static void writeFile(const std::string& path, const std::string& content) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static std::string log() { return readFile("gamelog.log"); }

    static int occurrences(const std::string& text, const std::string& part) {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
            ++count;
        }
        return count;
    }

    std::filesystem::path folder_;

private:
    std::unique_ptr<ScratchFolder> scratch_;
    std::filesystem::path previous_;
};
