#pragma once
#include "application/Services.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ScratchFolder.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

// Runs each test inside a fresh empty folder that is the current directory, so "gamelog.log"
// and every relative path belong to that test alone, with a fresh set of services on the headless
// platform (the log in that folder, a file system without search folders, no devices). Derived
// fixtures add their search folders and devices.
class FolderTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        scratch_ = std::make_unique<ScratchFolder>("gridbloom-test");
        folder_ = scratch_->path();
        std::filesystem::current_path(folder_);
        services_ = std::make_unique<Services>(headless_.platform);
    }

    void TearDown() override {
        services_.reset();
        std::filesystem::current_path(previous_);
        scratch_.reset();
    }

    Services& services() { return *services_; }
    // Ends the services as the end of a run does: the log writes its tally and closes.
    void endServices() { services_.reset(); }
    // Ends the services and, with the log gone, makes a fresh set as the next run would (with no
    // search folders): for a table of cases that each read a log of their own.
    void restartServices() {
        endServices();
        std::filesystem::remove("gamelog.log");
        services_ = std::make_unique<Services>(headless_.platform);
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

    HeadlessPlatform headless_;
    std::filesystem::path folder_;

private:
    std::unique_ptr<ScratchFolder> scratch_;
    std::unique_ptr<Services> services_;
    std::filesystem::path previous_;
};
