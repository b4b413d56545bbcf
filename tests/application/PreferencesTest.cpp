/*
 * Stores a rotation speed in a preferences file, loads it and looks at the static speed the tiles
 * share, then saves a speed and looks at the file's text. Since that speed outlives a test, the
 * fixture sets it to the start value before and after each one.
 */
#include "application/Preferences.h"
#include "io/FileSystem.h"
#include "puzzle/RotationSpeed.h"
#include "puzzle/Tile.h"
#include "support/FolderTest.h"
#include <string>

namespace {

class PreferencesTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        FileSystem::instance().setPlayerFolder(PlayerFolder::settings, folder_.string());
        FileSystem::instance().addSearchDirectory(folder_.string() + "/");
        Tile::rotationSpeed = RotationSpeed::atStart;
    }
    void TearDown() override {
        Tile::rotationSpeed = RotationSpeed::atStart;
        FolderTest::TearDown();
    }

    float speedLoadedFrom(const std::string& stored) {
        // Without this, a load that changed nothing would return the speed of the call before,
        // such as the fastest one when "nan" follows "5.2".
        Tile::rotationSpeed = RotationSpeed::atStart;
        writeFile(Preferences::fileName, "<Preferences rotation.speed=\"" + stored + "\"/>");
        Preferences().load();
        return Tile::rotationSpeed;
    }
};

// The file sets the tiles' one speed, within what the keys reach, and is written from it.
TEST_F(PreferencesTest, TheStoredSpeedIsTheTilesSpeedWithinWhatTheStepsReach) {
    EXPECT_EQ(speedLoadedFrom("2.5"), 2.5f);
    EXPECT_EQ(speedLoadedFrom("0.1"), RotationSpeed::slowest);
    EXPECT_EQ(speedLoadedFrom("5.2"), RotationSpeed::fastest);
    EXPECT_EQ(speedLoadedFrom("nan"), RotationSpeed::atStart);
    Tile::rotationSpeed = 0.7f;
    Preferences().save();
    // The float nearest to 0.7 is about 0.69999999, yet the file must hold the short form.
    EXPECT_NE(readFile(Preferences::fileName).find("rotation.speed=\"0.7\""), std::string::npos);
}

} // namespace
