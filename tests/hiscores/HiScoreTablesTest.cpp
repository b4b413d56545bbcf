/*
 * Checks HiScoreTables, which keeps a local and a global table together with a client identity and
 * writes each table as an XML document. The tests change one part and then look at the others: a
 * copy against its source, the results still without a guid, and the first and last lines of the
 * documents.
 */
#include "hiscores/HiScoreTables.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<HiScoreRecord> record(std::int32_t score, std::int32_t mode, const std::string& name,
                                      std::int32_t guid = 0) {
    auto entry = std::make_unique<HiScoreRecord>(mode, guid);
    entry->score = score;
    entry->name = name;
    return entry;
}

// Without a line break find gives npos, and the whole document comes back.
std::string firstLine(const std::string& document) {
    return document.substr(0, document.find("\r\n"));
}

} // namespace

// An answer is tried on a copy: nothing done to the copy may reach the tables it came from.
TEST(HiScoreTablesTest, ACopyOwnsItsEntriesAndIdentity) {
    HiScoreTables tables(3, 10);
    tables.local().insert(record(300, 0, "Ann"));
    tables.setClientGuid("G");
    HiScoreTables copy = tables;
    copy.local().insert(record(900, 0, "Bo"));
    // Numbering gives the copy's global entries guids from 1, so a 0 still on top of the source
    // shows that the two share nothing.
    copy.global().reset(true);
    copy.setClientGuid("H");
    EXPECT_EQ(tables.local().entries(0).front()->name, "Ann");
    EXPECT_EQ(tables.global().entries(0).front()->guid, 0);
    EXPECT_EQ(tables.clientGuid(), "G");
    EXPECT_EQ(copy.local().entries(0)[1]->name, "Ann");
    EXPECT_NE(copy.localDocument(), tables.localDocument());
}

TEST(HiScoreTablesTest, TheUnregisteredResultsAreThoseWithoutAPlaceListByList) {
    HiScoreTables tables(3, 10);
    tables.local().insert(record(50, 2, "hard"));
    tables.local().insert(record(70, 0, "placed", 12));
    tables.local().insert(record(60, 0, "easy"));
    // A name is enough to be listed, even at score 0; the blanks have guid 0 too but are left out.
    tables.local().insert(record(0, 1, "named, no score"));
    std::vector<std::string> names;
    for (const HiScoreRecord& result : tables.unregisteredResults()) {
        names.push_back(result.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"easy", "named, no score", "hard"}));
}

// The identity is in the root only when there is one; the root may also be made with another.
TEST(HiScoreTablesTest, TheDocumentsRootsCarryTheIdentityAndTheChecksum) {
    HiScoreTables tables(3, 10);
    // Taken before the identity is set and expected unchanged afterwards, as the identity is no
    // part of the checksum.
    const std::string checksum = tables.local().checksum();
    EXPECT_EQ(firstLine(tables.localDocument()), "<HiScore checksum=\"" + checksum + "\">");
    tables.setClientGuid("G-1");
    EXPECT_EQ(firstLine(tables.localDocument()),
              "<HiScore client_guid=\"G-1\" checksum=\"" + checksum + "\">");
    EXPECT_EQ(firstLine(tables.localDocument("")), "<HiScore checksum=\"" + checksum + "\">");
    EXPECT_TRUE(tables.localDocument().ends_with("\r\n\r\n</HiScore>\r\n"));
    EXPECT_EQ(firstLine(tables.globalDocument()), "<Top100>");
    EXPECT_TRUE(tables.globalDocument().ends_with("\r\n\r\n</Top100>\r\n"));
}
