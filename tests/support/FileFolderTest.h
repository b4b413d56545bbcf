#pragma once
#include "base/ServiceSlot.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "support/ScratchFolderTest.h"

// A test in its own scratch folder with only the log (in that folder) and a file system without
// search folders: what the hiscore tables and the server need, so that their tests build without
// the game's application (the server built alone).
class FileFolderTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        log_.fill(std::make_unique<Logger>(""));
        files_.fill(std::make_unique<FileSystem>());
    }

    void TearDown() override {
        files_.empty();
        log_.empty();
        ScratchFolderTest::TearDown();
    }

private:
    ServiceSlot<Logger> log_;
    ServiceSlot<FileSystem> files_;
};
