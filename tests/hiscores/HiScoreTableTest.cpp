/*
 * Checks HiScoreTable through its public calls: a table holds one ranked list of fixed length for
 * each mode, and insertion returns the place taken or nullopt when the record is refused. The
 * helpers build records and flatten a list into its scores or names, so that a test compares a
 * whole list at once and sees pushed-out and shifted entries too. Later tests build on the
 * insertion rules: renumbering, removal, copying and the checksum are checked on lists made by
 * inserting.
 */
#include "hiscores/HiScoreTable.h"
#include "checksum/HiScoreChecksum.h"
#include "checksum/Md5.h"
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The caller gets sole ownership, which insert takes over by move, so each insertion needs a
// record of its own. A guid of 0 stands for a result that has no place number yet.
std::unique_ptr<HiScoreRecord> record(std::int32_t score, std::int32_t mode = 0, std::int32_t guid = 0,
                                      const std::string& name = "") {
    auto entry = std::make_unique<HiScoreRecord>(mode, guid);
    entry->score = score;
    entry->name = name;
    return entry;
}

std::vector<std::int32_t> scores(const HiScoreTable& table, std::uint32_t mode) {
    std::vector<std::int32_t> result;
    for (const auto& entry : table.entries(mode)) {
        result.push_back(entry->score);
    }
    return result;
}

std::vector<std::string> names(const HiScoreTable& table, std::uint32_t mode) {
    std::vector<std::string> result;
    for (const auto& entry : table.entries(mode)) {
        result.push_back(entry->name);
    }
    return result;
}

// A table of 4 entries in mode 0: 40, 30, 20, 10 named after their scores.
HiScoreTable filled() {
    // Ascending scores each land on top and push one blank off the end, so after four insertions
    // no blank is left and the next accepted record must cost a named one.
    HiScoreTable table(3, 4);
    for (const std::int32_t score : {10, 20, 30, 40}) {
        table.insert(record(score, 0, 0, std::to_string(score)));
    }
    return table;
}

} // namespace

TEST(HiScoreTableTest, StartsWithBlankEntriesOfEachMode) {
    const HiScoreTable table(3, 10);
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        ASSERT_EQ(table.entries(mode).size(), 10u);
        for (const auto& entry : table.entries(mode)) {
            EXPECT_EQ(entry->mode, static_cast<std::int32_t>(mode));
            EXPECT_EQ(entry->guid, 0);
            EXPECT_EQ(entry->score, 0);
            EXPECT_FALSE(entry->your);
            EXPECT_TRUE(entry->name.empty() && entry->email.empty() && entry->country.empty());
        }
    }
    // One past the last mode gives an empty list rather than a failure.
    EXPECT_TRUE(table.entries(3).empty());
}

TEST(HiScoreTableTest, InsertionPlacesTheNewerRecordAboveEqualScores) {
    struct Case {
        std::int32_t score;
        std::optional<std::size_t> position;
        std::vector<std::string> names;
    };
    // A new score goes above its equals and the last entry drops out: 25 stops below 30 at place 2
    // and pushes out "10". A new 10 ties with the last entry and replaces it, while 9 is below it
    // and changes nothing.
    const std::vector<Case> cases = {
        {40, 0, {"new", "40", "30", "20"}},          {50, 0, {"new", "40", "30", "20"}},
        {25, 2, {"40", "30", "new", "20"}},          {10, 3, {"40", "30", "20", "new"}},
        {9, std::nullopt, {"40", "30", "20", "10"}}, {INT_MIN, std::nullopt, {"40", "30", "20", "10"}},
    };
    for (const Case& c : cases) {
        HiScoreTable table = filled();
        EXPECT_EQ(table.insert(record(c.score, 0, 0, "new")), c.position) << c.score;
        EXPECT_EQ(names(table, 0), c.names) << c.score;
        EXPECT_EQ(table.entries(0).size(), 4u);
    }
}

TEST(HiScoreTableTest, BlankListsTakeAnyScoreFromZeroUp) {
    HiScoreTable table(3, 10);
    // Blanks score 0, so -1 ranks below the last of them, while 0 ties with them and goes on top.
    EXPECT_EQ(table.insert(record(-1)), std::nullopt);
    EXPECT_EQ(table.insert(record(0, 0, 0, "zero")), 0u);
    EXPECT_EQ(table.insert(record(1, 1)), 0u);
    // Nine blanks still follow the inserted record, so the lowest score stays 0.
    EXPECT_EQ(table.lowestScore(0), 0);
    EXPECT_EQ(table.entries(0).front()->name, "zero");
}

TEST(HiScoreTableTest, ModesOutsideTheTableAreRefused) {
    HiScoreTable table(3, 10);
    EXPECT_EQ(table.insert(record(100, 3)), std::nullopt);
    EXPECT_EQ(table.insert(record(100, -1)), std::nullopt);
    // The list given as argument decides here, not the record's own mode, which would be valid.
    EXPECT_EQ(table.insert(5, record(100)), std::nullopt);
    EXPECT_EQ(table.insert(nullptr), std::nullopt);
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        EXPECT_EQ(table.lowestScore(mode), 0);
        EXPECT_EQ(scores(table, mode), std::vector<std::int32_t>(10, 0));
    }
    EXPECT_EQ(table.lowestScore(3), 0);
}

TEST(HiScoreTableTest, GuidZeroTakesOverThePushedOutGuidAndRenumberingRunsOn) {
    HiScoreTable table(1, 4);
    // Resetting with true numbers the blanks 1 to 4 from the top. The record inserted next has
    // guid 0 and gets the 4 of the blank it pushes out.
    table.reset(true);
    EXPECT_EQ(table.insert(record(5)), 0u);
    std::vector<std::int32_t> guids;
    for (const auto& entry : table.entries(0)) {
        guids.push_back(entry->guid);
    }
    EXPECT_EQ(guids, (std::vector<std::int32_t>{4, 1, 2, 3}));
    // A guid other than 0 is kept, giving 41, 4, 1, 2 before renumbering, which then counts on
    // from the 41 on top.
    EXPECT_EQ(table.insert(record(7, 0, 41)), 0u);
    table.renumber();
    guids.clear();
    for (const auto& entry : table.entries(0)) {
        guids.push_back(entry->guid);
    }
    EXPECT_EQ(guids, (std::vector<std::int32_t>{41, 42, 43, 44}));
}

TEST(HiScoreTableTest, RecordsInFileOrderStayInOrderAndNamedZeroScoresGoAboveBlanks) {
    HiScoreTable table(1, 4);
    using Ties = HiScoreTable::Ties;
    EXPECT_EQ(table.insert(record(0, 0, 0, "first"), Ties::keepOrder), 0u);
    EXPECT_EQ(table.insert(record(0, 0, 0, "second"), Ties::keepOrder), 1u);
    // With keepOrder a record goes below its equals, and an unnamed zero equals the blanks down to
    // the end of the list, so no place is left for it.
    EXPECT_EQ(table.insert(record(0), Ties::keepOrder), std::nullopt);
    EXPECT_EQ(table.insert(record(-3, 0, 0, "negative"), Ties::keepOrder), std::nullopt);
    EXPECT_EQ(names(table, 0), (std::vector<std::string>{"first", "second", "", ""}));
    // A new result still goes above equal ones.
    EXPECT_EQ(table.insert(record(0, 0, 0, "newest")), 0u);
    EXPECT_EQ(names(table, 0), (std::vector<std::string>{"newest", "first", "second", ""}));
}

TEST(HiScoreTableTest, RemovingAnUnregisteredResultKeepsTheListOrdered) {
    HiScoreTable table(2, 4);
    table.insert(record(20, 1, 7, "kept"));
    // The table was not reset with numbering, so the pushed-out blank has guid 0 as well and this
    // result stays unregistered.
    table.insert(record(30, 1, 0, "dropped"));
    table.insert(record(10, 1, 8, "also kept"));
    // The guid that counts is the stored entry's, 7 here, not the 0 of the record passed in to
    // find it.
    EXPECT_FALSE(table.removeUnregistered(*record(20, 1, 0, "kept")));    // registered: stays
    EXPECT_FALSE(table.removeUnregistered(*record(30, 0, 0, "dropped"))); // other mode
    EXPECT_FALSE(table.removeUnregistered(*record(31, 1, 0, "dropped"))); // other score
    EXPECT_TRUE(table.removeUnregistered(*record(30, 1, 0, "dropped")));
    EXPECT_FALSE(table.removeUnregistered(*record(30, 1, 0, "dropped")));
    EXPECT_EQ(names(table, 1), (std::vector<std::string>{"kept", "also kept", "", ""}));
    EXPECT_EQ(scores(table, 1), (std::vector<std::int32_t>{20, 10, 0, 0}));
    // The blank that fills the gap at the end must carry the mode of its list.
    EXPECT_EQ(table.entries(1)[3]->mode, 1);
    // Inserting the same scores afresh gives the same order, so the checksum survives a reload.
    HiScoreTable rebuilt(2, 4);
    for (const auto& entry : table.entries(1)) {
        rebuilt.insert(std::make_unique<HiScoreRecord>(*entry));
    }
    EXPECT_EQ(rebuilt.checksum(), table.checksum());
}

TEST(HiScoreTableTest, ACopyOwnsItsOwnEntries) {
    HiScoreTable table = filled();
    HiScoreTable copy = table;
    table.insert(record(99, 0, 0, "later"));
    EXPECT_EQ(names(copy, 0), (std::vector<std::string>{"40", "30", "20", "10"}));
    // Assignment has to replace entries the target already owns, unlike the copy construction
    // above.
    copy = table;
    EXPECT_EQ(names(copy, 0), names(table, 0));
    EXPECT_NE(copy.entries(0).front().get(), table.entries(0).front().get());
}

TEST(HiScoreTableTest, ChecksumCoversScoresByListAndPlaceOnly) {
    // The contract with the server, spelled out: score * (list + 7) + n * n, then "GbL!".
    EXPECT_EQ(hiscorechecksum::listOffset, 7);
    EXPECT_EQ(hiscorechecksum::separator, "GbL!");
    HiScoreTable table(3, 10);
    // n counts on through the lists, ten places each, so the top of list 2 is n = 20. INT_MAX * 9
    // + 400 does not fit 32 bits and wraps to -2147483257.
    table.insert(record(INT_MAX, 2, 0, "wraps"));
    table.insert(record(-5, 1)); // refused: below every blank entry
    // The list multiplies the score, not the record's mode: 1000 * 7 at n = 0, although the record
    // says mode 2.
    table.insert(0, record(1000, 2, 0, "in list 0"));
    std::string text;
    for (std::int64_t n = 0; n < 30; ++n) {
        std::int64_t value = n * n;
        if (n == 0) {
            value += 1000 * 7;
        }
        if (n == 20) {
            value += std::int64_t{INT_MAX} * 9;
        }
        // Going through uint32 keeps the low 32 bits, which are then read as a signed number.
        text += std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value))) + "GbL!";
    }
    EXPECT_EQ(table.checksum(), md5Hex(text));

    const std::string before = table.checksum();
    HiScoreTable renamed(3, 10);
    renamed.insert(record(INT_MAX, 2, 99, "other"));
    renamed.insert(0, record(1000, 0, 5, "names do not count"));
    EXPECT_EQ(renamed.checksum(), before);
}
