/*
 * Keeps clients and their score entries in an SQL database, over pooled connections. exchange() is
 * the writing path: it retries exchangeOnce(), which first looks without a transaction for entries
 * already held, and otherwise inserts, trims, adjusts the bucket counts and ranks in one
 * transaction, so rows and counts change together. The generation number rises when a kept new
 * entry enters the top of its mode. top() and topGeneration() only read, with no transaction of
 * their own.
 */
#include "SqlHiScoreStore.h"
#include "RankBuckets.h"
#include "SqlError.h"
#include <map>
#include <optional>
#include <tuple>

namespace {

constexpr int attempts = 5;
// Stands for "no limit" after an OFFSET, which both databases accept as a number.
constexpr std::int64_t allRows = std::int64_t{1} << 40;

std::int64_t integer(const SqlValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number ? *number : 0;
}

std::string text(const SqlValue& value) {
    const auto* bytes = std::get_if<std::string>(&value);
    return bytes ? *bytes : std::string();
}

// findEntry and insertEntry both take this list, so its order has to suit the two statements. The
// record's guid and your are left out: an entry sent again under another guid still matches its
// row.
std::vector<SqlValue> recordParameters(const std::string& client, const HiScoreRecord& record) {
    return {client,         std::int64_t{record.mode}, std::int64_t{record.score}, record.name, record.email,
            record.country, record.extendedInfo};
}

std::optional<std::int64_t> find(SqlConnection& connection, const std::string& client,
                                 const HiScoreRecord& record) {
    const auto rows = connection.run(StoreSql::findEntry, recordParameters(client, record));
    if (rows.empty()) {
        return std::nullopt;
    }
    return integer(rows.front().front());
}

// The query takes the mode, a low and a high bound for each bucket range above the score, then the
// score and the row. Its result is the number of entries ahead, so 0 gives place 1 and 9 gives
// place 10.
std::int32_t placeOf(SqlConnection& connection, const HiScoreRecord& record, std::int64_t row) {
    std::vector<SqlValue> parameters = {std::int64_t{record.mode}};
    for (const RankBuckets::Range& range : RankBuckets::rangesAbove(record.score)) {
        parameters.push_back(range.low);
        parameters.push_back(range.high);
    }
    parameters.push_back(std::int64_t{record.score});
    parameters.push_back(row);
    const auto rows = connection.run(StoreSql::place, parameters);
    return static_cast<std::int32_t>(integer(rows.front().front()) + 1);
}

std::int64_t generation(SqlConnection& connection) {
    const auto rows = connection.run(StoreSql::generation, {});
    return rows.empty() ? 0 : integer(rows.front().front());
}

// The lookup, the insert and the expected number of rows all leave out entries without a positive
// score. If one of them differed, the size comparison in exchangeOnce() would no longer hold.
bool counted(const HiScoreRecord& record) {
    return record.score > 0;
}

// Changes to the bucket counts, by (mode, level, bucket), applied in that order so that two
// transactions never wait for each other's rows crosswise.
class CountChanges {
public:
    // An entry counts once on each level, in the bucket its score falls into there. Changes to one
    // bucket add up: an entry inserted and trimmed in the same exchange gives 1 - 1 = 0, and
    // apply() writes nothing for it.
    void add(std::int32_t mode, std::int32_t score, std::int64_t change) {
        const auto buckets = RankBuckets::bucketsOf(score);
        for (int level = 0; level < RankBuckets::levels; ++level) {
            changes_[{mode, level, buckets[static_cast<std::size_t>(level)]}] += change;
        }
    }
    void apply(SqlConnection& connection) const {
        for (const auto& [key, change] : changes_) {
            if (change != 0) {
                const auto& [mode, level, bucket] = key;
                connection.run(StoreSql::countRank,
                               {std::int64_t{mode}, std::int64_t{level}, bucket, change});
            }
        }
    }

private:
    std::map<std::tuple<std::int32_t, int, std::int64_t>, std::int64_t> changes_;
};

} // namespace

SqlHiScoreStore::SqlHiScoreStore(ConnectionPool::Factory factory, std::size_t connections)
    : pool_(std::move(factory), connections) {}

bool SqlHiScoreStore::clientExists(const std::string& client) {
    const auto connection = pool_.acquire();
    return !connection->run(StoreSql::clientExists, {client}).empty();
}

HiScoreStore::Exchange SqlHiScoreStore::exchange(const std::string& client, bool newClient,
                                                 const std::vector<HiScoreRecord>& records,
                                                 std::int32_t maxLength) {
    // Each try acquires a connection anew, as the last one goes out of scope with its round.
    // Nothing carries over: exchangeOnce() rolls back a failed transaction before it rethrows, and
    // keeps its findings in locals. The fifth failure goes to the caller.
    for (int attempt = 1;; ++attempt) {
        const auto connection = pool_.acquire();
        try {
            return exchangeOnce(*connection, client, newClient, records, maxLength);
        } catch (const SqlError& error) {
            if (!error.retryable() || attempt == attempts) {
                throw;
            }
        }
    }
}

HiScoreStore::Exchange SqlHiScoreStore::exchangeOnce(SqlConnection& connection, const std::string& client,
                                                     bool newClient,
                                                     const std::vector<HiScoreRecord>& records,
                                                     std::int32_t maxLength) {
    // Rows of the sent records the store holds, by their index in records.
    std::map<std::size_t, std::int64_t> rows;
    auto findAll = [&] {
        rows.clear();
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (counted(records[i])) {
                if (const auto row = find(connection, client, records[i])) {
                    rows[i] = *row;
                }
            }
        }
    };
    auto registered = [&] {
        Exchange result;
        for (const auto& [index, row] : rows) {
            if (records[index].guid == 0) {
                HiScoreRecord record = records[index];
                record.your = false;
                record.guid = placeOf(connection, record, row);
                result.registered.push_back(std::move(record));
            }
        }
        result.topGeneration = generation(connection);
        return result;
    };

    if (!newClient) {
        findAll();
        // rows has one element for each counted record that was found, so equal sizes mean none is
        // missing. Scores 900, 0 and 400 make two counted records, and two rows end the exchange
        // here. A new client skips this test, as addClient has to run even when no records were
        // sent.
        const auto countedRecords = std::count_if(records.begin(), records.end(), counted);
        if (rows.size() == static_cast<std::size_t>(countedRecords)) {
            // Nothing new: no write transaction, and no wait for the writers.
            return registered();
        }
    }
    // Stands outside the try, so a begin() that fails is not followed by a rollback().
    connection.begin();
    try {
        if (newClient) {
            connection.run(StoreSql::addClient, {client});
        }
        CountChanges counts;
        std::vector<std::size_t> inserted;
        std::array<bool, 32> touched{};
        for (std::size_t i = 0; i < records.size(); ++i) {
            const HiScoreRecord& record = records[i];
            // An empty result means that no row was added, so an entry already held changes
            // neither the counts nor inserted.
            if (counted(record) &&
                !connection.run(StoreSql::insertEntry, recordParameters(client, record)).empty()) {
                counts.add(record.mode, record.score, 1);
                inserted.push_back(i);
                touched[static_cast<std::size_t>(record.mode) % touched.size()] = true;
            }
        }
        for (std::size_t mode = 0; mode < touched.size(); ++mode) {
            if (!touched[mode]) {
                continue;
            }
            const std::int64_t modeValue = static_cast<std::int64_t>(mode);
            for (const SqlRow& removed :
                 connection.run(StoreSql::trimMode, {client, modeValue, std::int64_t{maxLength}, allRows})) {
                counts.add(static_cast<std::int32_t>(mode),
                           static_cast<std::int32_t>(integer(removed.front())), -1);
            }
        }
        counts.apply(connection);
        // Looked up again because the trim may have deleted new or old rows; a record whose row is
        // gone is not reported as registered.
        findAll();
        // A kept new entry among the best of its mode changes the top lists (a trimmed one is
        // beyond its client's best, so never among them).
        bool topChanged = false;
        for (const std::size_t index : inserted) {
            const auto row = rows.find(index);
            // With maxLength 10, place 10 changes the list and place 11 does not. After the first
            // hit the || skips further place queries.
            topChanged = topChanged ||
                         (row != rows.end() && placeOf(connection, records[index], row->second) <= maxLength);
        }
        if (topChanged) {
            connection.run(StoreSql::bumpGeneration, {});
        }
        // Built after the bump, so it carries the raised generation, and before the commit, so its
        // places belong to this transaction.
        Exchange result = registered();
        connection.commit();
        return result;
    } catch (...) {
        connection.rollback();
        throw;
    }
}

std::vector<HiScoreStore::Entry> SqlHiScoreStore::top(std::int32_t mode, std::int32_t count) {
    const auto connection = pool_.acquire();
    std::vector<Entry> entries;
    for (const SqlRow& row : connection->run(StoreSql::top, {std::int64_t{mode}, std::int64_t{count}})) {
        Entry entry;
        entry.client = text(row[0]);
        entry.record.mode = mode;
        entry.record.score = static_cast<std::int32_t>(integer(row[1]));
        entry.record.name = text(row[2]);
        entry.record.email = text(row[3]);
        entry.record.country = text(row[4]);
        entry.record.extendedInfo = text(row[5]);
        // The place follows from the order of the rows: the first gets 1.
        entry.record.guid = static_cast<std::int32_t>(entries.size() + 1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::int64_t SqlHiScoreStore::topGeneration() {
    const auto connection = pool_.acquire();
    return generation(*connection);
}
