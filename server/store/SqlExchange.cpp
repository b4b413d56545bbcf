/*
 * Carries out the steps of an exchange on a given connection. findKept looks up which sent records
 * are stored already, needsWrite tells from that whether anything is left to store, write stores
 * it and trims the client's entries, and answer turns the surviving rows into places. Rows passes
 * through these steps and links a record's index in the request to the id of its entry. write
 * neither opens a transaction nor applies the bucket counts: writeAlone does both around it, and
 * any other caller must do so too, or places drift from the entries.
 */
#include "store/SqlExchange.h"
#include "store/RankBuckets.h"
#include "store/RankCountChanges.h"
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace {

// Stands for "no limit" after an OFFSET, which both databases accept as a number.
constexpr std::int64_t allRows = std::int64_t{1} << 40;

// A value of another kind reads as 0 instead of throwing; text below gives an empty string in the
// same way.
std::int64_t integer(const SqlValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number ? *number : 0;
}

std::string text(const SqlValue& value) {
    const auto* bytes = std::get_if<std::string>(&value);
    return bytes ? *bytes : std::string();
}

// Shared by insertEntry and findEntry, so an insert that finds its values taken can look up the
// entry with the very same ones. The order is that of the statements' parameters.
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

// None when the entry is gone: another exchange of the client trimmed it since it was kept.
std::optional<std::int32_t> placeOf(SqlConnection& connection, const HiScoreRecord& record,
                                    std::int64_t row) {
    // One low and high pair per level, passed in level order. The score and row follow, to place
    // the entry among those with an equal score.
    const auto above = RankBuckets::rangesAbove(record.score);
    const std::vector<SqlValue> parameters = {std::int64_t{record.mode},
                                              above[0].low,
                                              above[0].high,
                                              above[1].low,
                                              above[1].high,
                                              above[2].low,
                                              above[2].high,
                                              above[3].low,
                                              above[3].high,
                                              std::int64_t{record.score},
                                              row};
    const auto rows = connection.run(StoreSql::place, parameters);
    if (rows.empty()) {
        return std::nullopt;
    }
    // The statement's number is that of the entries ahead, so the best entry, with 0 ahead, gets
    // place 1.
    return static_cast<std::int32_t>(integer(rows.front().front()) + 1);
}

// Whether the entry ranks among the best count of its mode: no further than the count-th entry.
bool amongTheBest(SqlConnection& connection, const HiScoreRecord& record, std::int64_t row,
                  std::int32_t count) {
    // The offset counts from 0: for a count of 10 it is 9, the tenth entry. No row means the mode
    // holds fewer than 10, so any entry is among them.
    const auto last = connection.run(StoreSql::nthBest, {std::int64_t{record.mode}, std::int64_t{count - 1}});
    if (last.empty()) {
        return true;
    }
    const std::int64_t score = integer(last.front()[0]);
    // Equal scores rank by row id, lower first. If the last listed entry has score 500 and row 40,
    // a new one with 500 and row 41 stays outside.
    return record.score > score || (record.score == score && row <= integer(last.front()[1]));
}

// findKept, needsWrite and write must skip the same records, or needsWrite would compare counts
// that never match.
bool counted(const HiScoreRecord& record) {
    return record.score > 0;
}

} // namespace

SqlExchange::Rows SqlExchange::findKept(SqlConnection& connection, const std::string& client, bool newClient,
                                        const std::vector<HiScoreRecord>& records) {
    Rows rows;
    if (newClient) {
        return rows;
    }
    // One look at the client's few entries instead of one per sent record.
    const auto kept = connection.run(StoreSql::clientEntries, {client});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HiScoreRecord& record = records[i];
        if (!counted(record)) {
            continue;
        }
        // Compares everything that makes an entry unique within its client; guid plays no part.
        // Two equal records in one request both match the same row.
        const auto same = std::find_if(kept.begin(), kept.end(), [&record](const SqlRow& row) {
            return integer(row[1]) == record.mode && integer(row[2]) == record.score &&
                   text(row[3]) == record.name && text(row[4]) == record.email &&
                   text(row[5]) == record.country && text(row[6]) == record.extendedInfo;
        });
        if (same != kept.end()) {
            rows[i] = integer(same->front());
        }
    }
    return rows;
}

// Each record that counts and is stored has one item in rows, so a smaller number means one is
// missing. Scores 0, 50 and 70 with only 50 found give 1 against 2: a write. A known client with
// nothing to count gives 0 against 0: none.
bool SqlExchange::needsWrite(bool newClient, const std::vector<HiScoreRecord>& records, const Rows& rows) {
    const auto countedRecords = std::count_if(records.begin(), records.end(), counted);
    return newClient || rows.size() != static_cast<std::size_t>(countedRecords);
}

HiScoreStore::Exchange SqlExchange::answer(SqlConnection& connection,
                                           const std::vector<HiScoreRecord>& records, const Rows& rows) {
    HiScoreStore::Exchange result;
    for (const auto& [index, row] : rows) {
        // A record with a guid is already registered: it is kept in the store like the others but
        // not reported back.
        if (records[index].guid != 0) {
            continue;
        }
        HiScoreRecord record = records[index];
        if (const auto place = placeOf(connection, record, row)) {
            record.your = false;
            record.guid = *place;
            result.registered.push_back(std::move(record));
        }
    }
    result.topGeneration = generation(connection);
    return result;
}

// Replaces the rows the caller found for a known client, because those were read before the lock
// and may be out of date. A new client has no entries to read again.
void SqlExchange::writeAlone(SqlConnection& connection, const std::string& client, bool newClient,
                             const std::vector<HiScoreRecord>& records, std::int32_t maxLength, Rows& rows) {
    connection.begin();
    try {
        if (!newClient) {
            // The client's other exchanges wait here, before any of its entries, and what they
            // kept is read again once they have committed: its trim sees all its entries.
            connection.run(StoreSql::lockClient, {client});
            rows = findKept(connection, client, newClient, records);
        }
        RankCountChanges counts;
        write(connection, client, newClient, records, maxLength, rows, counts);
        // Left until just before the commit, since clients share these bucket rows and a row
        // written stays locked until the transaction ends.
        counts.apply(connection);
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

void SqlExchange::write(SqlConnection& connection, const std::string& client, bool newClient,
                        const std::vector<HiScoreRecord>& records, std::int32_t maxLength, Rows& rows,
                        RankCountChanges& counts) {
    // Comes before the inserts, since an entry refers to its client's row.
    if (newClient) {
        connection.run(StoreSql::addClient, {client});
    }
    std::vector<std::size_t> inserted;
    std::array<bool, 32> touched{};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const HiScoreRecord& record = records[i];
        if (!counted(record) || rows.count(i) != 0) {
            continue;
        }
        const auto added = connection.run(StoreSql::insertEntry, recordParameters(client, record));
        // An equal record earlier in the same request ends up here too: the first is inserted, the
        // second finds that row, and both indexes point to it without counting it twice.
        if (added.empty()) {
            // Kept meanwhile by another exchange of the same client.
            if (const auto row = find(connection, client, record)) {
                rows[i] = *row;
            }
            continue;
        }
        rows[i] = integer(added.front().front());
        counts.add(record.mode, record.score, 1);
        inserted.push_back(i);
        touched[static_cast<std::size_t>(record.mode) % touched.size()] = true;
    }
    // Trimming waits until the inserts are done, so a mode that gained several entries is trimmed
    // once, with all of them in view.
    std::set<std::int64_t> removed;
    for (std::size_t mode = 0; mode < touched.size(); ++mode) {
        if (touched[mode]) {
            const std::int64_t modeValue = static_cast<std::int64_t>(mode);
            for (const SqlRow& row :
                 connection.run(StoreSql::trimMode, {client, modeValue, std::int64_t{maxLength}, allRows})) {
                removed.insert(integer(row[0]));
                // With a maxLength of 10, an eleventh entry pushes out the client's lowest in that
                // mode, old or new, and its score leaves the buckets again.
                counts.add(static_cast<std::int32_t>(mode), static_cast<std::int32_t>(integer(row[1])), -1);
            }
        }
    }
    // Drops every index that points to a trimmed row, so answer does not report those records as
    // registered.
    std::erase_if(rows, [&](const auto& entry) { return removed.count(entry.second) != 0; });
    // A kept new entry among the best of its mode changes the top lists (a trimmed one is
    // beyond its client's best, so never among them).
    const bool topChanged = std::any_of(inserted.begin(), inserted.end(), [&](std::size_t index) {
        const auto row = rows.find(index);
        return row != rows.end() && amongTheBest(connection, records[index], row->second, maxLength);
    });
    if (topChanged) {
        // Raised once per exchange, however many entries reached a list: readers only need to see
        // a different value.
        connection.run(StoreSql::bumpGeneration, {});
    }
}

std::vector<HiScoreStore::Entry> SqlExchange::top(SqlConnection& connection, std::int32_t mode,
                                                  std::int32_t count) {
    std::vector<HiScoreStore::Entry> entries;
    for (const SqlRow& row : connection.run(StoreSql::top, {std::int64_t{mode}, std::int64_t{count}})) {
        HiScoreStore::Entry entry;
        entry.client = text(row[0]);
        entry.record.mode = mode;
        entry.record.score = static_cast<std::int32_t>(integer(row[1]));
        entry.record.name = text(row[2]);
        entry.record.email = text(row[3]);
        entry.record.country = text(row[4]);
        entry.record.extendedInfo = text(row[5]);
        // Taken before the entry is added, so the first row gets place 1; the places rely on the
        // statement giving the best first.
        entry.record.guid = static_cast<std::int32_t>(entries.size() + 1);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::int64_t SqlExchange::generation(SqlConnection& connection) {
    const auto rows = connection.run(StoreSql::generation, {});
    // Reads as 0 while no generation is stored.
    return rows.empty() ? 0 : integer(rows.front().front());
}
