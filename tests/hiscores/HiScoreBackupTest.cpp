#include "HiScoreFolder.h"
#include <cstddef>
#include <string>
#include <vector>

// The player's tables in his own folder, as the game keeps them: "hiscore.xml" and the copy of
// the last tables saved well, "hiscore_backup.xml".
class HiScoreBackupTest : public HiScoreFolder {
protected:
    static constexpr const char* tables = "player/hiscore.xml";
    static constexpr const char* copy = "player/hiscore_backup.xml";

    void SetUp() override {
        HiScoreFolder::SetUp();
        FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, "player");
    }

    // Tables with Ann's 700 and an identity, saved well.
    void saveAnn() {
        writeFile("config/hiscore.xml", "<HiScore client_guid=\"G-7\" checksum=\"" +
                                            HiScoreTable(3, 10).checksum() + "\">\r\n</HiScore>\r\n");
        sync().loadLocal(HiScoreSync::localFile);
        sync().insertLocal(0, record(700, 0, "Ann"));
        ASSERT_TRUE(sync().saveLocal(HiScoreSync::localFile));
    }

    static std::string topName(const HiScoreSync& loaded) {
        return loaded.localTable().entries(0).front()->name;
    }
};

TEST_F(HiScoreBackupTest, EveryGoodSaveLeavesACopy) {
    saveAnn();
    EXPECT_EQ(readFile(copy), readFile(tables));
    sync().insertLocal(1, record(90, 1, "Bo"));
    ASSERT_TRUE(sync().saveLocal(HiScoreSync::localFile));
    EXPECT_EQ(readFile(copy), readFile(tables));
    EXPECT_NE(readFile(copy).find("name=\"Bo\""), std::string::npos);
}

// A save cut short (a kill, a full disk while the file is rewritten in place) leaves a file whose
// root never closes: the tables come back from the copy, and the file is whole again.
TEST_F(HiScoreBackupTest, AFileCutShortIsRestoredFromTheCopy) {
    saveAnn();
    const std::string whole = readFile(tables);
    const std::size_t closing = whole.rfind("</HiScore>");
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{1}, whole.size() / 2, closing, closing + 5, whole.size() - 2}) {
        SCOPED_TRACE(length);
        writeFile(tables, whole.substr(0, length));
        HiScoreSync loaded(http_, clock_, {});
        loaded.loadLocal(HiScoreSync::localFile);
        EXPECT_EQ(loaded.status(), "");
        EXPECT_EQ(topName(loaded), "Ann");
        EXPECT_EQ(loaded.clientGuid(), "G-7");
        EXPECT_EQ(readFile(tables), whole);
    }
}

// Without a copy that holds good tables, a file cut short is judged as before; and a whole
// file whose checksum fails was edited, whatever the copy holds.
TEST_F(HiScoreBackupTest, OtherwiseTheVerdictStays) {
    saveAnn();
    const std::string whole = readFile(tables);
    std::string edited = whole;
    edited.replace(edited.find("score=\"700\""), 11, "score=\"7000\"");
    std::string badCopy = whole;
    badCopy.replace(badCopy.find("score=\"700\""), 11, "score=\"7001\"");
    struct Case {
        const char* what;
        std::string file;
        std::string copy;
    };
    for (const Case& test : {Case{"a file cut short, no copy", whole.substr(0, 100), ""},
                             Case{"a file cut short, an edited copy", whole.substr(0, 100), badCopy},
                             Case{"a copy cut short as well", whole.substr(0, 100), whole.substr(0, 200)},
                             Case{"an edited file", edited, whole}}) {
        SCOPED_TRACE(test.what);
        writeFile(tables, test.file);
        std::filesystem::remove(copy);
        if (!test.copy.empty()) {
            writeFile(copy, test.copy);
        }
        HiScoreSync loaded(http_, clock_, {});
        loaded.loadLocal(HiScoreSync::localFile);
        EXPECT_EQ(loaded.status(), "CHEATER!!!");
        EXPECT_EQ(loaded.lowestLocalScore(0), 0);
        EXPECT_EQ(loaded.localTable().entries(0).front()->score, 0);
    }
}

// A copy that a kill or a full disk left broken while the file itself was saved well is made
// whole again when the file is read, so that the next save cut short still finds one.
TEST_F(HiScoreBackupTest, ABrokenCopyIsMadeAgainFromAGoodFile) {
    saveAnn();
    const std::string whole = readFile(tables);
    for (const std::string& broken : {std::string(), whole.substr(0, 300), std::string("garbage")}) {
        writeFile(copy, broken);
        HiScoreSync loaded(http_, clock_, {});
        loaded.loadLocal(HiScoreSync::localFile);
        EXPECT_EQ(loaded.status(), "");
        EXPECT_EQ(readFile(copy), whole);
    }
    EXPECT_EQ(readFile(tables), whole) << "reading never rewrites the file read";
    // Reading makes no file: the next good save makes the copy.
    std::filesystem::remove(copy);
    HiScoreSync loaded(http_, clock_, {});
    loaded.loadLocal(HiScoreSync::localFile);
    EXPECT_FALSE(std::filesystem::exists(copy));
}
