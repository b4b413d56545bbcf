/*
 * Checks how HiScoreSync reads and writes its score files: the exact text, the checksum over the
 * local scores, the client's identity, the places in the global tables and the server settings. A
 * test writes a file by hand or lets sync() save one, loads it through sync() or a fresh
 * HiScoreSync, and compares tables, status and bytes. The files lie in config/, and a save
 * succeeds only on a file that is already there, so tests remove or write one to choose the
 * outcome. The last test reaches the hiscores through the game's services instead.
 */
#include "HiScoreFolder.h"
#include "support/FolderTest.h"
#include <chrono>
#include <vector>

namespace {

// The name goes in as it is, without escaping. One line end follows the record, where a saved file
// has two, so text made here loads but is not byte for byte what a save writes.
std::string recordLine(int score, int mode, const std::string& name, int guid = 0) {
    return "<Record your=\"FALSE\" guid=\"" + std::to_string(guid) + "\" score=\"" + std::to_string(score) +
           "\" mode=\"" + std::to_string(mode) + "\" name=\"" + name +
           "\" email=\"\" country=\"\" extended_info=\"\"/>\r\n";
}

// The scores in the table's own order, zeros of free places included, so that one comparison
// checks order, size and content.
std::vector<std::int32_t> scores(const HiScoreTable& table, std::uint32_t mode) {
    std::vector<std::int32_t> result;
    for (const auto& entry : table.entries(mode)) {
        result.push_back(entry->score);
    }
    return result;
}

} // namespace

// Adds a maker of local files whose checksum is right, so that a test can vary one thing and know
// that the checksum is not the cause of a complaint.
class HiScoreFilesTest : public HiScoreFolder {
protected:
    // A local file holding the lines, with the checksum the same records give after insertion.
    std::string localFile(const std::string& lines,
                          const std::vector<std::unique_ptr<HiScoreRecord>>& records,
                          const std::string& rootAttributes = "") {
        // The table takes ownership of what is inserted, so it gets copies and the caller keeps
        // the records. Lines and records are passed separately and must describe the same results,
        // or the checksum will not fit the lines.
        HiScoreTable table(3, 10);
        for (const auto& entry : records) {
            table.insert(std::make_unique<HiScoreRecord>(*entry));
        }
        // The extra attributes follow the tag's name directly, so they must begin with a space, as
        // in " client_guid=\"G-1\"".
        return "<HiScore" + rootAttributes + " checksum=\"" + table.checksum() + "\">\r\n" + lines +
               "</HiScore>\r\n";
    }
};

TEST_F(HiScoreFilesTest, SaveLocalWritesTheExactFormat) {
    auto entry = record(1200, 1, "Ann <&> B");
    entry->email = "ann@example.org";
    entry->country = "Iceland";
    entry->extendedInfo = "kept";
    // The return value is the place, counted from 0: among blank entries of score 0 a score of
    // 1200 comes first.
    ASSERT_EQ(sync().insertLocal(1, std::move(entry)), 0u);
    sync().saveLocal("hiscore.xml");

    std::string expected = "<HiScore checksum=\"" + sync().localChecksum() + "\">\r\n";
    for (int mode = 0; mode < 3; ++mode) {
        for (int place = 0; place < 10; ++place) {
            // Only the first place of mode 1 is filled, the other 29 lines are blank ones. The < &
            // > of the name are expected as they are, not as XML entities.
            if (mode == 1 && place == 0) {
                expected += "<Record your=\"FALSE\" guid=\"0\" score=\"1200\" mode=\"1\" name=\"Ann <&> B\" "
                            "email=\"ann@example.org\" country=\"Iceland\" extended_info=\"kept\"/>\r\n\r\n";
            } else {
                expected += blankLine(mode);
            }
        }
    }
    expected += "</HiScore>\r\n";
    EXPECT_EQ(readFile("config/hiscore.xml"), expected);
    // Without an identity the attribute is left out altogether, not written empty.
    EXPECT_EQ(expected.find("client_guid"), std::string::npos);
}

TEST_F(HiScoreFilesTest, SavedTablesLoadBackWithIdentityAndWithoutComplaint) {
    // No record lines, but the checksum of blank tables, so the file loads without complaint and
    // only the identity is new.
    writeFile("config/hiscore.xml", localFile("", {}, " client_guid=\"G-1\""));
    sync().loadLocal("hiscore.xml");
    EXPECT_EQ(sync().status(), "");
    EXPECT_EQ(sync().clientGuid(), "G-1");
    sync().insertLocal(0, record(500, 0, "Bo"));
    sync().insertLocal(2, record(70, 2, "Cy"));
    sync().saveLocal("hiscore.xml");
    // A backward search that may start only at 0 finds the text there or not at all, which makes
    // this a test of how the file begins.
    EXPECT_EQ(readFile("config/hiscore.xml").rfind("<HiScore client_guid=\"G-1\" checksum=\"", 0), 0u);

    // A fresh object holds nothing from the save, so all that is checked below must have come from
    // the file.
    HiScoreSync again(http_, clock_, {});
    again.loadLocal("hiscore.xml");
    EXPECT_EQ(again.status(), "");
    EXPECT_EQ(again.clientGuid(), "G-1");
    EXPECT_EQ(again.localTable().entries(0).front()->name, "Bo");
    EXPECT_EQ(again.localTable().entries(2).front()->score, 70);
    EXPECT_EQ(again.localChecksum(), sync().localChecksum());
}

// Letters beyond ASCII are the player's Latin-1 bytes: written as they are, one byte each, and
// read back the same, every one of 160 .. 255 in a name, an address and a country.
TEST_F(HiScoreFilesTest, Latin1LettersAreKeptAsTheirBytesThroughTheFile) {
    std::string everyLetter;
    // From 0xa0 to 0xff there are 96 letters, each put in as a single byte.
    for (int code = 0xa0; code <= 0xff; ++code) {
        everyLetter += static_cast<char>(code);
    }
    auto entry = record(900, 0, "J\xfcrgen \xd8");
    entry->email = "j\xfcrgen@example.org";
    entry->country = everyLetter;
    sync().insertLocal(0, std::move(entry));
    sync().saveLocal("hiscore.xml");
    EXPECT_NE(
        readFile("config/hiscore.xml")
            .find("name=\"J\xfcrgen \xd8\" email=\"j\xfcrgen@example.org\" country=\"" + everyLetter + "\""),
        std::string::npos);

    HiScoreSync again(http_, clock_, {});
    again.loadLocal("hiscore.xml");
    EXPECT_EQ(again.status(), "");
    const HiScoreRecord& read = *again.localTable().entries(0).front();
    EXPECT_EQ(read.name, "J\xfcrgen \xd8");
    EXPECT_EQ(read.email, "j\xfcrgen@example.org");
    EXPECT_EQ(read.country, everyLetter);
}

TEST_F(HiScoreFilesTest, LoadingKeepsTheBestTenOfAModeAndDropsModesWithoutATable) {
    std::string lines;
    std::vector<std::unique_ptr<HiScoreRecord>> records;
    // Scores 10 to 140 in rising order, 14 for ten places: 140 down to 50 stay, and 40, 30, 20 and
    // 10 fall out. The table behind the checksum drops the same four.
    for (int i = 1; i <= 14; ++i) {
        lines += recordLine(i * 10, 0, "p" + std::to_string(i));
        records.push_back(record(i * 10, 0, "p" + std::to_string(i)));
    }
    // Modes 3 and -1 have no table here. Their lines are left out of the records, so the checksum
    // fits only if loading drops them before it compares.
    lines += recordLine(999, 3, "expert") + recordLine(999, -1, "negative") + recordLine(5, 1, "one");
    records.push_back(record(5, 1, "one"));
    writeFile("config/hiscore.xml", localFile(lines, records));
    const std::string before = readFile("config/hiscore.xml");

    sync().loadLocal("hiscore.xml");
    EXPECT_EQ(sync().status(), "");
    EXPECT_EQ(scores(sync().localTable(), 0),
              (std::vector<std::int32_t>{140, 130, 120, 110, 100, 90, 80, 70, 60, 50}));
    EXPECT_EQ(scores(sync().localTable(), 1), (std::vector<std::int32_t>{5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(scores(sync().localTable(), 2), std::vector<std::int32_t>(10, 0));
    // In a full table the lowest score is that of the tenth place, here 50. A mode without a table
    // answers 0.
    EXPECT_EQ(sync().lowestLocalScore(0), 50);
    EXPECT_EQ(sync().lowestLocalScore(3), 0);
    // Loading never rewrites the file it reads.
    EXPECT_EQ(readFile("config/hiscore.xml"), before);
}

// The local file is saved when it would change: not for tables as it holds them, but for an
// identity it lacks (one the server gave, kept from before the load) and for a file that did not
// read whole, which is saved whole again.
TEST_F(HiScoreFilesTest, SavingIfChangedSavesOnlyWhatTheFileDoesNotHold) {
    sync().insertLocal(0, record(500, 0, "Bo"));
    ASSERT_TRUE(sync().saveLocal("hiscore.xml"));
    const std::string saved = readFile("config/hiscore.xml");
    // Dating the file a day back makes a rewrite show in its time, however coarsely the file
    // system keeps it.
    std::filesystem::last_write_time("config/hiscore.xml",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    // As the file system keeps it (Windows to a tenth of a microsecond).
    const auto longAgo = std::filesystem::last_write_time("config/hiscore.xml");

    HiScoreSync loaded(http_, clock_, {});
    loaded.loadLocal("hiscore.xml");
    EXPECT_TRUE(loaded.saveLocalIfChanged());
    EXPECT_EQ(std::filesystem::last_write_time("config/hiscore.xml"), longAgo);

    // The identity is set before the load and the file has none, so loading must keep it. The file
    // then lacks something the tables hold, which is reason enough to save.
    loaded.tables().setClientGuid("G-9");
    loaded.loadLocal("hiscore.xml");
    EXPECT_EQ(loaded.clientGuid(), "G-9");
    EXPECT_TRUE(loaded.saveLocalIfChanged());
    EXPECT_EQ(readFile("config/hiscore.xml").rfind("<HiScore client_guid=\"G-9\" checksum=\"", 0), 0u);

    // The same tables with bare line feeds: the root's end meets the end of the file.
    std::string bare;
    // Drops each carriage return and changes nothing else, so the scores and the checksum stay as
    // they were.
    for (char c : saved) {
        if (c != '\r') {
            bare += c;
        }
    }
    writeFile("config/hiscore.xml", bare);
    HiScoreSync fromBare(http_, clock_, {});
    fromBare.loadLocal("hiscore.xml");
    EXPECT_EQ(fromBare.status(), "");
    EXPECT_EQ(readFile("config/hiscore.xml"), bare) << "loading never rewrites";
    // The tables are equal to those in the file, yet it is saved because it did not read whole.
    // The result matches the first save to the byte, as neither object has an identity.
    EXPECT_TRUE(fromBare.saveLocalIfChanged());
    EXPECT_EQ(readFile("config/hiscore.xml"), saved);
}

TEST_F(HiScoreFilesTest, AnEditedScoreIsCaughtAndOtherEditsAreNot) {
    sync().insertLocal(0, record(500, 0, "Bo"));
    sync().saveLocal("hiscore.xml");
    const std::string saved = readFile("config/hiscore.xml");
    struct Case {
        std::string from, to;
        bool caught;
    };
    // The checksum covers the scores, so a change up or down is caught. Name, guid, the "your"
    // flag and the address lie outside it and may differ.
    const std::vector<Case> cases = {
        {"score=\"500\"", "score=\"5000\"", true},
        {"score=\"500\"", "score=\"499\"", true},
        {"name=\"Bo\"", "name=\"Bob\"", false},
        {"guid=\"0\" score=\"500\"", "guid=\"17\" score=\"500\"", false},
        {"your=\"FALSE\" guid=\"0\" score=\"500\"", "your=\"TRUE\" guid=\"0\" score=\"500\"", false},
        {"email=\"\"", "email=\"x@y\"", false},
    };
    for (const Case& c : cases) {
        std::string edited = saved;
        // Each case starts again from the saved text and changes the first match alone. That is in
        // Bo's record, which as the best of mode 0 stands first in the file.
        edited.replace(edited.find(c.from), c.from.size(), c.to);
        writeFile("config/hiscore.xml", edited);
        HiScoreSync loaded(http_, clock_, {});
        loaded.loadLocal("hiscore.xml");
        EXPECT_EQ(loaded.status(), c.caught ? "CHEATER!!!" : "") << c.to;
        // A caught edit blanks the whole table, so the score is 0 and neither the edited nor the
        // earlier value.
        EXPECT_EQ(loaded.localTable().entries(0).front()->score, c.caught ? 0 : 500) << c.to;
        if (c.caught) {
            // The file now holds blank tables with a checksum that loads cleanly.
            HiScoreSync after(http_, clock_, {});
            after.loadLocal("hiscore.xml");
            EXPECT_EQ(after.status(), "");
            EXPECT_EQ(after.lowestLocalScore(0), 0);
        } else {
            // An edit that passes leaves the file as it was edited; only the reset after a failed
            // checksum rewrites it.
            EXPECT_EQ(readFile("config/hiscore.xml"), edited);
        }
    }
}

TEST_F(HiScoreFilesTest, TheIdentitySurvivesTheCheaterReset) {
    // The checksum does not fit the record, while the identity beside it can be read.
    writeFile("config/hiscore.xml", "<HiScore client_guid=\"G-2\" checksum=\"0000\">\r\n" +
                                        recordLine(10, 0, "x") + "</HiScore>\r\n");
    sync().loadLocal("hiscore.xml");
    EXPECT_EQ(sync().status(), "CHEATER!!!");
    EXPECT_EQ(sync().clientGuid(), "G-2");
    // The rewritten file must carry the identity too, or the next load would lose it.
    EXPECT_EQ(readFile("config/hiscore.xml").rfind("<HiScore client_guid=\"G-2\" checksum=\"", 0), 0u);
}

TEST_F(HiScoreFilesTest, AMissingLocalFileIsBlankAndNeverCreated) {
    std::filesystem::remove("config/hiscore.xml");
    // A score is put in first, so that the blank table below shows that the load cleared it.
    sync().insertLocal(0, record(10, 0));
    sync().loadLocal("hiscore.xml");
    // A missing local file gets the same verdict as a failed checksum, but here no blank file is
    // written in its place.
    EXPECT_EQ(sync().status(), "CHEATER!!!");
    EXPECT_EQ(sync().lowestLocalScore(0), 0);
    EXPECT_EQ(sync().localTable().entries(0).front()->score, 0);
    EXPECT_FALSE(std::filesystem::exists("config/hiscore.xml"));
}

TEST_F(HiScoreFilesTest, ASaveThatFailsIsLoggedAndShown) {
    // With its file gone the global save has nothing to open and fails, while the local one still
    // succeeds.
    std::filesystem::remove("config/hiscore_global.xml");
    sync().insertLocal(0, record(10, 0));
    EXPECT_TRUE(sync().saveLocal("hiscore.xml"));
    EXPECT_EQ(sync().status(), "");
    EXPECT_FALSE(sync().saveGlobal("hiscore_global.xml"));
    EXPECT_EQ(sync().status(), "CANT SAVE HISCORES.");
    // Clearing the status makes sure that the complaint checked next comes from the local save and
    // is not left over from the global one.
    sync().setStatus("");
    std::filesystem::remove("config/hiscore.xml");
    EXPECT_FALSE(sync().saveLocal("hiscore.xml"));
    EXPECT_EQ(sync().status(), "CANT SAVE HISCORES.");
    // Each failed save is logged once, under the path in the search folder.
    EXPECT_EQ(occurrences(log(), "Error:Cant open file ./config/hiscore_global.xml"), 1);
    EXPECT_EQ(occurrences(log(), "Error:Cant open file ./config/hiscore.xml"), 1);
}

// The complaint about a failed save stands until a save succeeds; other news stays.
TEST_F(HiScoreFilesTest, AGoodSaveClearsTheComplaintOfAFailedOne) {
    for (const char* file : {"hiscore.xml", "hiscore_global.xml"}) {
        SCOPED_TRACE(file);
        const auto save = [&] {
            return std::string(file) == "hiscore.xml" ? sync().saveLocal(file) : sync().saveGlobal(file);
        };
        std::filesystem::remove(std::string("config/") + file);
        EXPECT_FALSE(save());
        EXPECT_EQ(sync().status(), "CANT SAVE HISCORES.");
        // An empty file is enough for the save to succeed, since its content is replaced.
        writeFile(std::string("config/") + file, "");
        EXPECT_TRUE(save());
        EXPECT_EQ(sync().status(), "");
        // Once the complaint is gone, a good save must not wipe a message that has nothing to do
        // with saving.
        sync().setStatus("SYNCHRONIZATION COMPLETE.");
        EXPECT_TRUE(save());
        EXPECT_EQ(sync().status(), "SYNCHRONIZATION COMPLETE.");
    }
}

TEST_F(HiScoreFilesTest, TheGlobalFileFillsTheGlobalTablesOnly) {
    std::vector<std::unique_ptr<HiScoreRecord>> mine;
    mine.push_back(record(300, 0, "mine"));
    writeFile("config/hiscore.xml", localFile(recordLine(300, 0, "mine"), mine, " client_guid=\"ME\""));
    sync().loadLocal("hiscore.xml");
    // The file written by hand has a single record line. Saving it once gives the full form of 30
    // records, which later saves can be compared with byte for byte.
    sync().saveLocal("hiscore.xml");
    const std::string local = readFile("config/hiscore.xml");
    // Scores far above 300, so that a forged record that got into a table would stand first and be
    // noticed.
    const std::string forged = recordLine(999999, 0, "forged") + recordLine(999998, 1, "forged");
    // Three shapes that must not count: records nested in other elements under Top100, a file with
    // the root of the local tables, and one with the root of a server's answer. In the first, the
    // record directly under Top100 is a proper one.
    for (const std::string& global : {
             "<Top100 client_guid=\"EVIL\" checksum=\"0\">\r\n<HiScore>\r\n" + forged +
                 "</HiScore>\r\n<RegistrationInfo>\r\n" + forged + "</RegistrationInfo>\r\n" +
                 recordLine(5, 0, "global", 1) + "</Top100>\r\n",
             "<HiScore client_guid=\"EVIL\">\r\n" + forged + "</HiScore>\r\n",
             "<ServerAnswer client_guid=\"EVIL\">\r\n<HiScore>\r\n" + forged +
                 "</HiScore>\r\n</ServerAnswer>\r\n",
         }) {
        SCOPED_TRACE(global);
        writeFile("config/hiscore_global.xml", global);
        sync().loadLocal("hiscore.xml");
        sync().loadGlobal("hiscore_global.xml");
        EXPECT_EQ(sync().clientGuid(), "ME");
        EXPECT_EQ(sync().localTable().entries(0).front()->name, "mine");
        EXPECT_EQ(sync().localTable().entries(1).front()->score, 0);
        for (std::uint32_t mode = 0; mode < 3; ++mode) {
            for (const auto& entry : sync().globalTable().entries(mode)) {
                EXPECT_NE(entry->name, "forged");
            }
        }
        // Saving after the global load would write any identity or score that had slipped into the
        // local tables, so equal bytes show that none did.
        sync().saveLocal("hiscore.xml");
        EXPECT_EQ(readFile("config/hiscore.xml"), local);
    }
    // The record of 5 points from the first round is gone: each load starts from blank tables, and
    // the last file held no record that counts.
    EXPECT_EQ(sync().globalTable().entries(0).front()->score, 0);
    writeFile("config/hiscore_global.xml", "<Top100>\r\n" + recordLine(5, 0, "global", 1) + "</Top100>\r\n");
    sync().loadGlobal("hiscore_global.xml");
    EXPECT_EQ(sync().globalTable().entries(0).front()->name, "global");
}

TEST_F(HiScoreFilesTest, AMessageOnTheRootShowsAsAnError) {
    // The checksum fits the blank tables, so the message alone decides the status.
    writeFile("config/hiscore.xml", localFile("", {}, " msg=\"server says hi\""));
    sync().loadLocal("hiscore.xml");
    EXPECT_EQ(sync().status(), "ERROR: server says hi");
}

TEST_F(HiScoreFilesTest, GlobalFileIsRenumberedFromItsFirstEntry) {
    // The guids 41, 7 and 0 follow no order on purpose; only the first of each mode is to be kept.
    writeFile("config/hiscore_global.xml", "<Top100>\r\n" + recordLine(900, 0, "a", 41) +
                                               recordLine(800, 0, "b", 7) + recordLine(700, 0, "c", 0) +
                                               recordLine(50, 2, "z", 3) + "</Top100>\r\n");
    sync().loadGlobal("hiscore_global.xml");
    std::vector<std::int32_t> guids;
    for (const auto& entry : sync().globalTable().entries(0)) {
        guids.push_back(entry->guid);
    }
    // Counting goes on from 41, so 7 and 0 become 42 and 43, and the free places run on to 50.
    EXPECT_EQ(guids, (std::vector<std::int32_t>{41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));
    EXPECT_EQ(scores(sync().globalTable(), 0),
              (std::vector<std::int32_t>{900, 800, 700, 0, 0, 0, 0, 0, 0, 0}));
    // Each mode counts from its own first record: mode 2 starts at 3, and mode 1, which has none,
    // at 1.
    EXPECT_EQ(sync().globalTable().entries(2).front()->guid, 3);
    EXPECT_EQ(sync().globalTable().entries(1).front()->guid, 1);

    // Without a file the tables turn blank and are numbered 1 to 10 again; nothing of the earlier
    // load stays.
    std::filesystem::remove("config/hiscore_global.xml");
    sync().loadGlobal("hiscore_global.xml");
    EXPECT_EQ(sync().globalTable().entries(0).front()->guid, 1);
    EXPECT_EQ(sync().globalTable().entries(0).back()->guid, 10);
    EXPECT_EQ(sync().globalTable().entries(0).front()->score, 0);
}

TEST_F(HiScoreFilesTest, InstalledFilesAreBlankAndLoadCleanly) {
    std::filesystem::create_directories("installed");
    HiScoreSync::writeInstalledFiles("installed");
    std::string local = "<HiScore checksum=\"" + HiScoreTable(3, 10).checksum() + "\">\r\n";
    std::string global = "<Top100>\r\n";
    // Both files hold the same blank records, except that local ones have the guid 0 and global
    // ones their place from 1 to 10.
    for (int mode = 0; mode < 3; ++mode) {
        for (int place = 1; place <= 10; ++place) {
            local += blankLine(mode);
            global += blankLine(mode, place);
        }
    }
    EXPECT_EQ(readFile("installed/hiscore.xml"), local + "</HiScore>\r\n");
    EXPECT_EQ(readFile("installed/hiscore_global.xml"), global + "</Top100>\r\n");
    // The expert table is one mode of ten places whose first mode is 3, so each of its lines says
    // mode 3.
    std::string expert = "<HiScore checksum=\"" + HiScoreTable(1, 10, 3).checksum() + "\">\r\n";
    for (int place = 1; place <= 10; ++place) {
        expert += blankLine(3);
    }
    EXPECT_EQ(readFile("installed/hiscore_expert.xml"), expert + "</HiScore>\r\n");

    // This file system stands in for the usual one until the test ends. It searches the installed
    // folder alone, so the files in config/ cannot be read by mistake.
    ServiceSlot<FileSystem> installedOnly(std::make_unique<FileSystem>());
    installedOnly.get()->addSearchDirectory("./installed/");
    sync().loadLocal("hiscore.xml");
    sync().loadGlobal("hiscore_global.xml");
    sync().loadExpert();
    EXPECT_EQ(sync().status(), "");
    // Blank tables show the places 1 to 10, on every load.
    for (int load = 0; load < 2; ++load) {
        for (std::uint32_t mode = 0; mode < 3; ++mode) {
            EXPECT_EQ(sync().globalTable().entries(mode).front()->guid, 1) << mode;
            EXPECT_EQ(sync().globalTable().entries(mode).back()->guid, 10) << mode;
        }
        // Loads the same file once more, so that the second round sees whether the numbering
        // shifts when it is repeated.
        sync().loadGlobal("hiscore_global.xml");
    }
}

// Records in a file come best first; equal scores keep that order instead of turning over on
// every load (a new result still goes above equal ones, see HiScoreTableTest).
TEST_F(HiScoreFilesTest, EqualScoresInAFileKeepTheirOrderAndPlaces) {
    // The two records of 500 points have guids that fit their order, so a swap would show in the
    // name.
    writeFile("config/hiscore_global.xml", "<Top100>\r\n" + recordLine(500, 0, "first", 41) +
                                               recordLine(500, 0, "second", 42) +
                                               recordLine(400, 0, "third", 43) + "</Top100>\r\n");
    sync().loadGlobal("hiscore_global.xml");
    const auto& entries = sync().globalTable().entries(0);
    EXPECT_EQ(entries[0]->name, "first");
    EXPECT_EQ(entries[0]->guid, 41);
    EXPECT_EQ(entries[1]->name, "second");
    EXPECT_EQ(entries[2]->name, "third");
    EXPECT_EQ(entries[2]->guid, 43);

    // The second result of 300 goes above the first, so the file is saved with "newer" on top. If
    // loading inserted records in the same way, the two would change places on every load.
    sync().insertLocal(0, record(300, 0, "older"));
    sync().insertLocal(0, record(300, 0, "newer"));
    sync().saveLocal("hiscore.xml");
    sync().loadLocal("hiscore.xml");
    EXPECT_EQ(sync().localTable().entries(0)[0]->name, "newer");
    EXPECT_EQ(sync().localTable().entries(0)[1]->name, "older");
}

TEST_F(HiScoreFilesTest, ServerSettingsComeFromHiScoreSyncXml) {
    struct Case {
        std::string file;
        std::string host;
        std::uint16_t port;
    };
    // An empty text stands for no file at all. A port outside 16 bits gives the default 80 and is
    // not cut down: 70000 would otherwise become 4464, and -1 would become 65535. A file with
    // another root is ignored.
    const std::vector<Case> cases = {
        {"", "", 80},
        {"<HiScoreSync server.host=\"127.0.0.1\" server.port=\"8080\"/>\r\n", "127.0.0.1", 8080},
        {"<HiScoreSync server.host=\"scores.example\"/>\r\n", "scores.example", 80},
        {"<HiScoreSync server.port=\"70000\"/>\r\n", "", 80},
        {"<HiScoreSync server.port=\"-1\"/>\r\n", "", 80},
        {"<Other server.host=\"skipped\"/>\r\n", "", 80},
    };
    for (const Case& c : cases) {
        // Removes the file of the case before, so that each case reads its own or none.
        std::filesystem::remove("config/HiScoreSync.xml");
        if (!c.file.empty()) {
            writeFile("config/HiScoreSync.xml", c.file);
        }
        const HiScoreServerSettings settings = HiScoreServerSettings::load();
        EXPECT_EQ(settings.host, c.host) << c.file;
        EXPECT_EQ(settings.port, c.port) << c.file;
    }
}

// The path is checked as the request line will carry it: an absolute path of URL characters
// alone (percent escapes whole), so a file cannot smuggle a header, a query or a second line into
// the request. A bad one leaves the default path.
TEST_F(HiScoreFilesTest, TheServerPathComesFromHiScoreSyncXmlWhenItIsAPath) {
    struct Case {
        std::string value;
        std::string path;
    };
    const std::string standard = "/hiscore/hs_sync.php";
    // The first three are kept as they are, the rest give way to the default. An escape needs two
    // hex digits, so "%2" and "%zz" both fail. The literal with \xfc is split because b and e are
    // hex digits and would be read as part of the escape.
    const std::vector<Case> cases = {
        {"/scores/sync", "/scores/sync"},
        {"/", "/"},
        {"/~ann/hs-1.2_x/a%20b%7E/;v=1,2&c=d:e@f!$'()*+", "/~ann/hs-1.2_x/a%20b%7E/;v=1,2&c=d:e@f!$'()*+"},
        {"", standard},
        {"scores/sync", standard},
        {"http://other.example/sync", standard},
        {"/a b", standard},
        {"/a\r\nHost: other", standard},
        {"/a\nb", standard},
        {"/a\tb", standard},
        {std::string("/a\x7f", 3), standard},
        {"/a?b=c", standard},
        {"/a#b", standard},
        {"/a\\b", standard},
        {"/a%2", standard},
        {"/a%zz", standard},
        {"/\xfc"
         "ber",
         standard},
        {"/a<b>", standard},
    };
    for (const Case& c : cases) {
        // The value goes into the file raw, so line breaks and tabs reach the check as they are.
        writeFile("config/HiScoreSync.xml",
                  "<HiScoreSync server.host=\"h\" server.path=\"" + c.value + "\"/>\r\n");
        const HiScoreServerSettings settings = HiScoreServerSettings::load();
        EXPECT_EQ(settings.path, c.path) << c.value;
        // A bad path costs the path alone; the host from the same file still holds.
        EXPECT_EQ(settings.host, "h") << c.value;
    }
    std::filesystem::remove("config/HiScoreSync.xml");
    EXPECT_EQ(HiScoreServerSettings::load().path, standard);
}

// The player's own file in the settings folder wins over the shipped one, as a whole: what it
// leaves out takes the game's defaults, not the shipped values.
TEST_F(HiScoreFilesTest, ThePlayersHiScoreSyncXmlOverridesTheShippedOne) {
    writeFile("config/HiScoreSync.xml",
              "<HiScoreSync server.host=\"shipped\" server.port=\"8080\" server.path=\"/shipped\"/>\r\n");
    std::filesystem::create_directories("settings");
    FileSystem::instance().setPlayerFolder(PlayerFolder::settings, "settings");
    // The player's folder is known but has no such file yet, so the shipped one is used.
    EXPECT_EQ(HiScoreServerSettings::load().path, "/shipped");
    writeFile("settings/HiScoreSync.xml", "<HiScoreSync server.host=\"mine\" server.https=\"TRUE\"/>\r\n");
    const HiScoreServerSettings settings = HiScoreServerSettings::load();
    EXPECT_EQ(settings.host, "mine");
    // With https on and no port given the default is 443. Neither the shipped 8080 nor the plain
    // default of 80 gets through.
    EXPECT_EQ(settings.port, 443);
    EXPECT_EQ(settings.path, "/hiscore/hs_sync.php");
}

// The game's services, with "./config/" as the search folder.
class HiScoreServicesTest : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        std::filesystem::create_directories("config");
        FileSystem::instance().addSearchDirectory("./config/");
    }
};

TEST_F(HiScoreServicesTest, TheServicesMakeTheHiscoresOnceAtTheirFirstUseAndEndThem) {
    EXPECT_EQ(HiScoreSync::instance(), nullptr);
    // Written before the first use of the hiscores, so that the request sent below can show these
    // settings.
    writeFile("config/HiScoreSync.xml",
              "<HiScoreSync server.host=\"h\" server.port=\"81\" server.path=\"/scores/sync\"/>\r\n");
    HiScoreSync& first = services().hiscores();
    // Both calls must give the same object, the one that instance() returns as well.
    EXPECT_EQ(&services().hiscores(), &first);
    EXPECT_EQ(HiScoreSync::instance(), &first);
    EXPECT_EQ(first.productId(), 2u);
    headless_.http->setAnswer({HttpFailure::none, ""});
    first.startSync();
    // The answer is set before the start, so the loop ends as soon as the worker has taken it.
    while (first.syncRunning()) {
        std::this_thread::yield();
    }
    ASSERT_EQ(headless_.http->requests().size(), 1u);
    EXPECT_EQ(headless_.http->requests()[0].host, "h");
    EXPECT_EQ(headless_.http->requests()[0].port, 81);
    EXPECT_EQ(headless_.http->requests()[0].path, "/scores/sync");
    // The reference held in first must not be used after this call, which ends the object behind
    // it.
    endServices();
    EXPECT_EQ(HiScoreSync::instance(), nullptr);
}
