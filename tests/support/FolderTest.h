#pragma once
#include "application/Services.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ScratchFolderTest.h"
#include <filesystem>
#include <memory>

// A test in its own scratch folder with a fresh set of services on the headless platform (the
// log in that folder, a file system without search folders, no devices). Derived fixtures add
// their search folders and devices.
class FolderTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        services_ = std::make_unique<Services>(headless_.platform);
    }

    void TearDown() override {
        services_.reset();
        ScratchFolderTest::TearDown();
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

    HeadlessPlatform headless_;

private:
    std::unique_ptr<Services> services_;
};
