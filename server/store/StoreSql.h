#pragma once
#include <array>
#include <cstddef>

// The store's statements, the same text for SQLite and PostgreSQL but where a row lock is needed
// only beside other writers (parameters as ?N; the PostgreSQL connection writes them as $N). Each
// is prepared once per connection.
enum class StoreSql : std::size_t {
    clientExists,
    addClient,
    lockClient,
    findEntry,
    clientEntries,
    insertEntry,
    trimMode,
    countRank,
    place,
    top,
    nthBest,
    generation,
    bumpGeneration,
};

constexpr std::size_t storeSqlCount = static_cast<std::size_t>(StoreSql::bumpGeneration) + 1;

// Fills the bucket counts from the entries, for a database made before they were kept. Run in the
// transaction that creates the schema, when meta has no "rank_counts" row; it adds that row.
extern const char* const rankCountsUpgrade;

enum class SqlDialect { sqlite, postgresql };

// The text of every statement for the database, indexed by StoreSql.
const std::array<const char*, storeSqlCount>& storeSqlTexts(SqlDialect dialect);
