/*
 * Checks the store below the service: the places it reports, the generation that tells when a top
 * list changed, the plans of its SQLite statements, and the upgrade of an older database. Data
 * goes in through exchange, which stores a client's records, trims them to the given number per
 * mode and reports the kept ones with their place in guid. The tests compare that report with top,
 * which reads the ranking itself. The first two run on both kinds of store, the last two on SQLite
 * files.
 */
#include "server/StoreDatabase.h"
#include "store/HiScoreStore.h"
#include "store/SqliteConnection.h"
#include "support/FileFolderTest.h"
#include <algorithm>
#include <mutex>
#include <random>
#include <sqlite3.h>

namespace {

// Mode, score and name are set; the other fields keep their defaults.
HiScoreRecord entry(std::int32_t mode, std::int32_t score, const std::string& name) {
    HiScoreRecord record;
    record.mode = mode;
    record.score = score;
    record.name = name;
    return record;
}

// Pads the number with 'a' on the left to 32 characters, the length of an identity the server
// issues: 12 becomes thirty 'a's and "12".
std::string identity(int n) {
    std::string text = std::to_string(n);
    return std::string(32 - text.size(), 'a') + text;
}

} // namespace

class StoreTest : public FileFolderTest, public testing::WithParamInterface<StoreKind> {};

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::Values(StoreKind::sqlite, StoreKind::postgresql),
                         storeName);

// Places come from bucket counts, not from counting the entries above: they must agree with the
// ranking of the entries themselves, across bucket edges (255/256, 65535/65536, ...), equal
// scores, and entries that a client's better ones pushed out.
TEST_P(StoreTest, PlacesAgreeWithTheRankingOfTheEntries) {
    const std::string database = newDatabase(GetParam(), folder_, "places");
    ASSERT_FALSE(database.empty());
    const auto store = HiScoreStore::open(database, 2);
    // A fixed seed gives the same records on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::vector<std::int32_t> edges = {1,     255,   256,      257,      511,       65535,
                                             65536, 65537, 16777215, 16777216, 2147483647};
    // Each of the 40 clients sends 3 rounds of 6 records, 720 in all. Split over two modes that is
    // about nine per client and mode, so some clients pass the limit of ten and lose entries.
    std::vector<std::vector<HiScoreRecord>> sent(40);
    for (int round = 0; round < 3; ++round) {
        for (std::size_t c = 0; c < sent.size(); ++c) {
            std::vector<HiScoreRecord> records;
            for (int i = 0; i < 6; ++i) {
                // About a third of the scores are bucket edges, which also makes many equal
                // scores. The rest run up to 69999, past the edge at 65536; a random 0 is raised
                // to 1 below.
                const std::int32_t score = random() % 3 == 0 ? edges[random() % edges.size()]
                                                             : static_cast<std::int32_t>(random() % 70000);
                // The name is unique within the test, so the entry can be found again in the
                // ranking even among equal scores.
                records.push_back(
                    entry(static_cast<std::int32_t>(random() % 2), std::max(score, 1),
                          "c" + std::to_string(c) + "r" + std::to_string(round) + "i" + std::to_string(i)));
            }
            // The flag is true in the first round only, when the client is not in the store yet.
            store->exchange(identity(static_cast<int>(c)), round == 0, records, 10);
            sent[c].insert(sent[c].end(), records.begin(), records.end());
        }
    }
    // Sent again, every kept record is reported with its place now; the rest are not.
    std::size_t reported = 0;
    for (std::int32_t mode = 0; mode < 2; ++mode) {
        // The limit is far above the 720 records sent, so this is the whole ranking of the mode.
        // It is read before the records are sent again, which must not change what is kept.
        const auto ranking = store->top(mode, 100000);
        for (std::size_t c = 0; c < sent.size(); ++c) {
            std::vector<HiScoreRecord> ofMode;
            std::copy_if(sent[c].begin(), sent[c].end(), std::back_inserter(ofMode),
                         [mode](const HiScoreRecord& r) { return r.mode == mode; });
            const auto result = store->exchange(identity(static_cast<int>(c)), false, ofMode, 10);
            EXPECT_LE(result.registered.size(), 10u);
            for (const HiScoreRecord& record : result.registered) {
                const auto at =
                    std::find_if(ranking.begin(), ranking.end(), [&](const HiScoreStore::Entry& e) {
                        return e.client == identity(static_cast<int>(c)) && e.record.name == record.name;
                    });
                ASSERT_NE(at, ranking.end()) << record.name;
                // The place worked out from the bucket counts against the place in the ordered
                // list.
                EXPECT_EQ(record.guid, at->record.guid) << record.name << " score " << record.score;
                ++reported;
            }
            // The other direction: as many records are reported as the client has in the ranking,
            // so no kept one is left out.
            const auto keptOfClient =
                std::count_if(ranking.begin(), ranking.end(), [&](const HiScoreStore::Entry& e) {
                    return e.client == identity(static_cast<int>(c));
                });
            EXPECT_EQ(static_cast<std::size_t>(keptOfClient), result.registered.size());
        }
    }
    // Guards against passing with few or no comparisons made.
    EXPECT_GT(reported, 400u);
}

// The top generation moves when a top list changes, and only then, so cached lists stay right.
TEST_P(StoreTest, TheTopGenerationMovesWhenATopListChanges) {
    const std::string database = newDatabase(GetParam(), folder_, "generation");
    ASSERT_FALSE(database.empty());
    const auto store = HiScoreStore::open(database, 1);
    // Scores 100 to 1000, so the tenth place stands at 100.
    std::vector<HiScoreRecord> ten;
    for (int i = 1; i <= 10; ++i) {
        ten.push_back(entry(0, i * 100, "a" + std::to_string(i)));
    }
    const std::int64_t start = store->topGeneration();
    const std::int64_t filled = store->exchange(identity(1), true, ten, 10).topGeneration;
    EXPECT_GT(filled, start);
    EXPECT_EQ(store->exchange(identity(2), true, {entry(0, 50, "low")}, 10).topGeneration, filled)
        << "an entry below the tenth place changes no list";
    EXPECT_EQ(store->exchange(identity(1), false, ten, 10).topGeneration, filled) << "nothing new";
    // 150 beats the tenth place's 100 and so changes the list, where the 50 before it did not.
    const std::int64_t better = store->exchange(identity(2), false, {entry(0, 150, "mid")}, 10).topGeneration;
    EXPECT_GT(better, filled);
    // The generation returned by the exchange is the one a later reader sees.
    EXPECT_EQ(store->topGeneration(), better);
}

// Every statement of the exchange is planned on an index that fits it: none walks a whole table
// or sorts what an index could deliver in order, at any database size.
TEST_F(FileFolderTest, EveryStatementIsPlannedOnAFittingIndex) {
    // Always SQLite, since the index names and plan texts below are SQLite's own.
    const std::string database = (folder_ / "plans.sqlite").string();
    const auto store = HiScoreStore::open(database, 1);
    for (int c = 0; c < 50; ++c) {
        std::vector<HiScoreRecord> records;
        for (int i = 0; i < 12; ++i) {
            // Spreads each client's twelve records over three modes, four in each, with scores
            // from 1 to 500. For c = 1 and i = 2 that is mode 2 and score 1 + 59 = 60.
            records.push_back(entry(i % 3, 1 + (c * 37 + i * 11) % 500, "n" + std::to_string(i)));
        }
        store->exchange(identity(c), true, records, 10);
    }
    // Declared before the connection that is given it, so it is destroyed after it.
    std::mutex writer;
    SqliteConnection connection(database, writer, false);
    // The text that each statement's plan must contain. SQLite itself gives the sqlite_autoindex
    // names to the indexes behind PRIMARY KEY and UNIQUE constraints, so changing a constraint in
    // the schema can change them.
    const std::vector<std::pair<StoreSql, std::string>> expected = {
        {StoreSql::clientExists, "sqlite_autoindex_clients_1"},
        {StoreSql::findEntry, "sqlite_autoindex_entries_1"},
        {StoreSql::clientEntries, "COVERING INDEX sqlite_autoindex_entries_1 (client=?)"},
        {StoreSql::trimMode, "entries_by_client"},
        {StoreSql::countRank, ""},
        {StoreSql::place, "entries_by_rank"},
        {StoreSql::top, "entries_by_rank"},
        {StoreSql::nthBest, "entries_by_rank"},
        {StoreSql::generation, "sqlite_autoindex_meta_1"},
        {StoreSql::bumpGeneration, "sqlite_autoindex_meta_1"},
    };
    for (const auto& [statement, index] : expected) {
        const auto plan = connection.plan(statement);
        std::string all;
        for (const std::string& line : plan) {
            all += line + "\n";
            // A SELECT without FROM scans its one constant row; any table scan fails.
            EXPECT_TRUE(line.rfind("SCAN ", 0) == std::string::npos || line == "SCAN CONSTANT ROW") << line;
            // SQLite reports a sort that no index could serve as a temporary B-tree.
            EXPECT_EQ(line.find("TEMP B-TREE"), std::string::npos) << line;
        }
        EXPECT_NE(all.find(index), std::string::npos) << all;
        // A place also needs the bucket counts, which must be read as one key range within a mode
        // and level.
        if (statement == StoreSql::place) {
            EXPECT_NE(
                all.find(
                    "SEARCH rank_counts USING PRIMARY KEY (mode=? AND level=? AND bucket>? AND bucket<?)"),
                std::string::npos)
                << all;
        }
    }
}

// A database of the server before the bucket counts were kept: opening it fills them from its
// entries, so places stay right from the first exchange on.
TEST_F(FileFolderTest, AnOlderDatabaseGetsItsCountsOnOpening) {
    const std::string database = (folder_ / "older.sqlite").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // Creates clients, entries and the rank index but no rank_counts, and fills in three entries
    // that no count knows of.
    ASSERT_EQ(
        sqlite3_exec(
            db,
            "CREATE TABLE clients (guid TEXT PRIMARY KEY, created INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, client TEXT NOT NULL "
            "REFERENCES clients(guid), mode INTEGER NOT NULL, score INTEGER NOT NULL, name TEXT NOT NULL,"
            " email TEXT NOT NULL, country TEXT NOT NULL, extended_info TEXT NOT NULL, UNIQUE (client, "
            "mode, score, name, email, country, extended_info));"
            "CREATE INDEX entries_by_rank ON entries (mode, score DESC, id);"
            "INSERT INTO clients (guid) VALUES ('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1');"
            "INSERT INTO entries (client, mode, score, name, email, country, extended_info) VALUES "
            "('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1', 0, 70000, 'a', '', '', ''),"
            "('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1', 0, 300, 'b', '', '', ''),"
            "('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1', 1, 9, 'c', '', '', '');",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Closed before the store opens the same file, so that this connection cannot hold a lock on
    // it.
    sqlite3_close(db);
    const auto store = HiScoreStore::open(database, 1);
    // In mode 0 the order becomes 70001, 70000, 300, 299. The new 299 is fourth only if the two
    // old entries were counted on opening; otherwise it would come out second.
    const auto result =
        store->exchange(identity(2), true, {entry(0, 299, "new"), entry(0, 70001, "best")}, 10);
    ASSERT_EQ(result.registered.size(), 2u);
    EXPECT_EQ(result.registered[0].guid, 4);
    EXPECT_EQ(result.registered[1].guid, 1);
    // Two old and two new entries; the third old one is in mode 1.
    EXPECT_EQ(store->top(0, 10).size(), 4u);
}
