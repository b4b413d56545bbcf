#include "HiScoreFolder.h"
#include "base/Mode.h"
#include <string>

// The expert table, kept in the player's folder in "hiscore_expert.xml" beside the exchanged
// tables, with a copy of its last good save.
class HiScoreExpertTest : public HiScoreFolder {
protected:
    static constexpr const char* expertPath = "player/hiscore_expert.xml";
    static constexpr const char* copyPath = "player/hiscore_expert_backup.xml";

    void SetUp() override {
        HiScoreFolder::SetUp();
        FileSystem::instance().setPlayerFolder(PlayerFolder::hiscores, "player");
    }

    // Ann's 9000 in the expert table, saved.
    void saveAnn() {
        sync().loadTables();
        ASSERT_EQ(sync().insertResult(Mode::Expert, record(9000, 3, "Ann")), std::optional<std::size_t>(0));
        ASSERT_TRUE(sync().saveExpertIfChanged());
    }

    static std::string topName(const HiScoreSync& loaded) {
        return loaded.expertTable().entries(3).front()->name;
    }
};

TEST_F(HiScoreExpertTest, AnExpertResultIsSavedApartAndReadBackByTheNextGame) {
    writeFile("config/hiscore.xml", HiScoreTables(3, 10).localDocument());
    EXPECT_EQ(sync().lowestScore(Mode::Expert), 0);
    saveAnn();
    EXPECT_EQ(sync().lowestScore(Mode::Expert), 0) << "nine places are still free";
    EXPECT_EQ(readFile(copyPath), readFile(expertPath));
    const std::string saved = readFile(expertPath);
    EXPECT_EQ(saved.find("client_guid"), std::string::npos);
    EXPECT_NE(saved.find("<Record your=\"FALSE\" guid=\"0\" score=\"9000\" mode=\"3\" name=\"Ann\""),
              std::string::npos);
    EXPECT_EQ(saved.find("mode=\"0\""), std::string::npos) << "the expert file holds mode 3 alone";
    // The exchanged tables do not see it.
    EXPECT_EQ(sync().localTable().entries(2).front()->score, 0);
    EXPECT_TRUE(sync().saveLocalIfChanged());
    EXPECT_FALSE(std::filesystem::exists("player/hiscore.xml")) << "the local file is not rewritten";
    EXPECT_EQ(sync().requestText().find("9000"), std::string::npos);

    HiScoreSync next(http_, clock_, {});
    next.loadTables();
    EXPECT_EQ(next.status(), "");
    EXPECT_EQ(topName(next), "Ann");
    EXPECT_EQ(next.expertTable().entries(3).size(), 10u);
    for (int place = 0; place < 9; ++place) {
        next.insertResult(Mode::Expert, record(10 + place, 3, "Bo"));
    }
    EXPECT_EQ(next.lowestScore(Mode::Expert), 10) << "a full table's lowest entry";
}

// The checksum guards the expert file as it guards the local one: a changed score is caught, the
// table blanked and the file rewritten; a file missing or not XML is an empty table.
TEST_F(HiScoreExpertTest, TheChecksumGuardsTheFileAndBadFilesLeaveAnEmptyTable) {
    writeFile("config/hiscore.xml", HiScoreTables(3, 10).localDocument());
    saveAnn();
    std::string edited = readFile(expertPath);
    edited.replace(edited.find("score=\"9000\""), 12, "score=\"9900\"");
    struct Case {
        const char* what;
        std::optional<std::string> file;
        const char* status;
    };
    for (const Case& test :
         {Case{"a changed score", edited, "CHEATER!!!"},
          Case{"no checksum", "<HiScore>\r\n</HiScore>\r\n", "CHEATER!!!"},
          Case{"not XML", "\x01\xff<<<>", "CHEATER!!!"}, Case{"missing", std::nullopt, ""}}) {
        SCOPED_TRACE(test.what);
        std::filesystem::remove(copyPath);
        std::filesystem::remove(expertPath);
        if (test.file) {
            writeFile(expertPath, *test.file);
        }
        HiScoreSync loaded(http_, clock_, {});
        loaded.loadTables();
        EXPECT_EQ(loaded.status(), test.status);
        EXPECT_EQ(loaded.expertTable().entries(3).size(), 10u);
        EXPECT_EQ(loaded.expertTable().entries(3).front()->score, 0);
        if (test.file) {
            EXPECT_EQ(readFile(expertPath), HiScoreTables(1, 10, 3).localDocument());
        }
    }
}

// A save cut short takes the table of the copy, as the local file does.
TEST_F(HiScoreExpertTest, AFileCutShortIsRestoredFromItsCopy) {
    writeFile("config/hiscore.xml", HiScoreTables(3, 10).localDocument());
    saveAnn();
    const std::string whole = readFile(expertPath);
    writeFile(expertPath, whole.substr(0, whole.size() / 2));
    HiScoreSync loaded(http_, clock_, {});
    loaded.loadTables();
    EXPECT_EQ(loaded.status(), "");
    EXPECT_EQ(topName(loaded), "Ann");
    EXPECT_EQ(readFile(expertPath), whole);
}
