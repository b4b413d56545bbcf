#pragma once
#include "store/HiScoreStore.h"
#include "store/RankCountChanges.h"
#include "store/SqlConnection.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The store's operations as statements on a connection, the same for every SQL database. An
// exchange goes in steps: find the sent records kept already (a read), write when something is
// new, and read the places of the answer; each step may run on a connection of its own.
// A write takes its locks in one order, so that writers beside each other wait but never
// deadlock: the client's row, the client's entries, the top generation, then the bucket counts
// in the order of their keys.
class SqlExchange {
public:
    // Rows of the sent records the store holds, by their index in the records.
    using Rows = std::map<std::size_t, std::int64_t>;

    static Rows findKept(SqlConnection& connection, const std::string& client, bool newClient,
                         const std::vector<HiScoreRecord>& records);
    // False when the client is known and sends nothing new: then the exchange only reads.
    static bool needsWrite(bool newClient, const std::vector<HiScoreRecord>& records, const Rows& rows);
    // Adds the client and the records not kept yet, trims the client's modes to their best
    // maxLength and moves the top generation when a top list changes; rows gains the new records'
    // rows and loses the trimmed ones. The caller holds a transaction, and applies the changes to
    // the bucket counts, added to counts, before it commits (once for all the exchanges it holds).
    static void write(SqlConnection& connection, const std::string& client, bool newClient,
                      const std::vector<HiScoreRecord>& records, std::int32_t maxLength, Rows& rows,
                      RankCountChanges& counts);
    // write() with its counts in a transaction of its own, for a database with writers beside
    // each other: a known client's row is locked first and rows read again under that lock.
    static void writeAlone(SqlConnection& connection, const std::string& client, bool newClient,
                           const std::vector<HiScoreRecord>& records, std::int32_t maxLength, Rows& rows);
    // The registered records with their places (those still kept), and the top generation.
    static HiScoreStore::Exchange answer(SqlConnection& connection, const std::vector<HiScoreRecord>& records,
                                         const Rows& rows);
    static std::vector<HiScoreStore::Entry> top(SqlConnection& connection, std::int32_t mode,
                                                std::int32_t count);
    static std::int64_t generation(SqlConnection& connection);
};
