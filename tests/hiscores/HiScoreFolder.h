#pragma once
#include "hiscores/HiScoreSync.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>

// Each test runs in a fresh empty folder (the current directory) with "./config/" as the only
// search folder, holding empty "hiscore.xml" and "hiscore_global.xml" the game may rewrite.
class HiScoreFolder : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("gridbloom-hiscores-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_ / "config");
        std::filesystem::current_path(folder_);
        writeFile("config/hiscore.xml", "");
        writeFile("config/hiscore_global.xml", "");
        FileSystem::instance().addSearchDirectory("./config/");
    }

    void TearDown() override {
        sync_.reset();
        HiScoreSync::destroy();
        Logger::shutdown();
        FileSystem::destroy();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    HiScoreSync& sync(HiScoreServerSettings server = {}) {
        if (!sync_) {
            sync_ = std::make_unique<HiScoreSync>(http_, clock_, std::move(server));
        }
        return *sync_;
    }

    static void writeFile(const std::string& path, const std::string& content) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << content;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static std::unique_ptr<HiScoreRecord> record(std::int32_t score, std::int32_t mode,
                                                 const std::string& name = "Ann") {
        auto entry = std::make_unique<HiScoreRecord>(mode, 0);
        entry->score = score;
        entry->name = name;
        return entry;
    }

    static std::string blankLine(int mode, int guid = 0) {
        return "<Record your=\"FALSE\" guid=\"" + std::to_string(guid) + "\" score=\"0\" mode=\"" +
               std::to_string(mode) + "\" name=\"\" email=\"\" country=\"\" extended_info=\"\"/>\r\n\r\n";
    }

    FakeHttpClient http_;
    FakeClock clock_;
    std::filesystem::path folder_;

private:
    std::unique_ptr<HiScoreSync> sync_;
    std::filesystem::path previous_;
};
