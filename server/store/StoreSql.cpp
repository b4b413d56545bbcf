#include "store/StoreSql.h"

const char* const rankCountsUpgrade = R"sql(
DELETE FROM rank_counts;
INSERT INTO rank_counts (mode, level, bucket, n) SELECT mode, 0, score, COUNT(*) FROM entries GROUP BY mode, score;
INSERT INTO rank_counts (mode, level, bucket, n) SELECT mode, 1, score >> 8, COUNT(*) FROM entries GROUP BY mode, score >> 8;
INSERT INTO rank_counts (mode, level, bucket, n) SELECT mode, 2, score >> 16, COUNT(*) FROM entries GROUP BY mode, score >> 16;
INSERT INTO rank_counts (mode, level, bucket, n) SELECT mode, 3, score >> 24, COUNT(*) FROM entries GROUP BY mode, score >> 24;
INSERT INTO meta (key, value) VALUES ('rank_counts', 1);
INSERT INTO meta (key, value) VALUES ('top_generation', 0) ON CONFLICT DO NOTHING;
)sql";

const std::array<const char*, storeSqlCount>& storeSqlTexts(SqlDialect dialect) {
    static const std::array<const char*, storeSqlCount> sqlite = {
        // clientExists
        "SELECT 1 FROM clients WHERE guid = ?1",
        // addClient
        "INSERT INTO clients (guid) VALUES (?1) ON CONFLICT DO NOTHING",
        // lockClient: SQLite's writers take turns, so this only reads
        "SELECT 1 FROM clients WHERE guid = ?1",
        // findEntry
        "SELECT id FROM entries WHERE client = ?1 AND mode = ?2 AND score = ?3 AND name = ?4 AND email = ?5 "
        "AND "
        "country = ?6 AND extended_info = ?7",
        // clientEntries: at most the client's best of each mode
        "SELECT id, mode, score, name, email, country, extended_info FROM entries WHERE client = ?1",
        // insertEntry
        "INSERT INTO entries (client, mode, score, name, email, country, extended_info) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT DO NOTHING RETURNING id",
        // trimMode: the client's entries of the mode below its best ?3
        "DELETE FROM entries WHERE id IN (SELECT id FROM entries WHERE client = ?1 AND mode = ?2 "
        "ORDER BY score DESC, id LIMIT ?4 OFFSET ?3) RETURNING id, score",
        // countRank
        "INSERT INTO rank_counts (mode, level, bucket, n) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (mode, level, bucket) DO UPDATE SET n = rank_counts.n + excluded.n",
        // place: the entries above a score from at most four ranges of bucket counts, then the
        // equal scores kept earlier; no row when the entry is gone
        "SELECT CAST((SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE mode = ?1 AND level = 0 AND bucket "
        "BETWEEN ?2 AND ?3)"
        " + (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE mode = ?1 AND level = 1 AND bucket BETWEEN ?4 "
        "AND ?5)"
        " + (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE mode = ?1 AND level = 2 AND bucket BETWEEN ?6 "
        "AND ?7)"
        " + (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE mode = ?1 AND level = 3 AND bucket BETWEEN ?8 "
        "AND ?9)"
        " + (SELECT COUNT(*) FROM entries WHERE mode = ?1 AND score = ?10 AND id < ?11) AS BIGINT) "
        "FROM entries WHERE id = ?11",
        // top
        "SELECT client, score, name, email, country, extended_info FROM entries WHERE mode = ?1 "
        "ORDER BY score DESC, id LIMIT ?2",
        // nthBest: the entry at place ?2 + 1 of a mode
        "SELECT score, id FROM entries WHERE mode = ?1 ORDER BY score DESC, id LIMIT 1 OFFSET ?2",
        // generation
        "SELECT value FROM meta WHERE key = 'top_generation'",
        // bumpGeneration
        "UPDATE meta SET value = value + 1 WHERE key = 'top_generation'",
    };
    // The client's row locked against its other exchanges until the transaction ends, with the
    // weakest lock that two transactions cannot hold at once.
    static const std::array<const char*, storeSqlCount> postgresql = [] {
        auto texts = sqlite;
        texts[static_cast<std::size_t>(StoreSql::lockClient)] =
            "SELECT 1 FROM clients WHERE guid = ?1 FOR NO KEY UPDATE";
        return texts;
    }();
    return dialect == SqlDialect::postgresql ? postgresql : sqlite;
}
