/*
 * Gives hiscore tests a prepared folder and one HiScoreSync wired to a fake HTTP client and a fake
 * clock. The sync is built at the first call of sync(), so a test can still set up its files and
 * fakes before that. Later calls return the same object.
 */
#pragma once
#include "hiscores/HiScoreSync.h"
#include "io/FileSystem.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include "support/FileFolderTest.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

// Each test runs in a fresh empty folder (the current directory) with "./config/" as the only
// search folder, holding empty "hiscore.xml" and "hiscore_global.xml" the game may rewrite.
class HiScoreFolder : public FileFolderTest {
protected:
    void SetUp() override {
        FileFolderTest::SetUp();
        std::filesystem::create_directories("config");
        writeFile("config/hiscore.xml", "");
        writeFile("config/hiscore_global.xml", "");
        FileSystem::instance().addSearchDirectory("./config/");
    }

    void TearDown() override {
        // Destroyed before the base class tears down, while the client and clock passed to its
        // constructor still exist.
        sync_.reset();
        FileFolderTest::TearDown();
    }

    HiScoreSync& sync(HiScoreServerSettings server = {}) {
        if (!sync_) {
            // Settings count in the first call alone; once the object exists, the argument is
            // ignored.
            sync_ = std::make_unique<HiScoreSync>(http_, clock_, std::move(server));
        }
        return *sync_;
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

private:
    // Declared after http_ and clock_, so member destruction also takes it before them.
    std::unique_ptr<HiScoreSync> sync_;
};
