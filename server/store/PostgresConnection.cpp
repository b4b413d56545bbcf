/*
 * Runs the store's statements on PostgreSQL through libpq, one session per object. The constructor
 * connects, makes the tables when asked and only then prepares the statements, which refer to
 * those tables; run later calls them by a name derived from their number. Results other than a
 * rollback's pass through check, which turns a failure into SqlError, frees the result and, when
 * the session is lost, reconnects and prepares again. Rows come back in binary and are decoded
 * value by value.
 */
#include "store/PostgresConnection.h"
#include "store/SqlError.h"
#include <array>
#include <cstring>
#include <libpq-fe.h>
#include <memory>

namespace {

// The lock comes first, so a second instance waits before it looks at the tables, and IF NOT
// EXISTS lets the text run again at a later start. The UNIQUE list covers every value of an entry
// but its id, so equal records are stored once. Both indexes on entries end in id: among equal
// scores the lower id ranks first.
constexpr const char* schema = R"sql(
SELECT pg_advisory_xact_lock(7220331);
CREATE TABLE IF NOT EXISTS clients (
    guid TEXT PRIMARY KEY,
    created BIGINT NOT NULL DEFAULT extract(epoch FROM now())::BIGINT
);
CREATE TABLE IF NOT EXISTS entries (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    client TEXT NOT NULL REFERENCES clients(guid),
    mode INTEGER NOT NULL,
    score INTEGER NOT NULL,
    name BYTEA NOT NULL,
    email BYTEA NOT NULL,
    country BYTEA NOT NULL,
    extended_info BYTEA NOT NULL,
    UNIQUE (client, mode, score, name, email, country, extended_info)
);
CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (mode, score DESC, id);
CREATE INDEX IF NOT EXISTS entries_by_client ON entries (client, mode, score DESC, id);
CREATE TABLE IF NOT EXISTS rank_counts (
    mode INTEGER NOT NULL,
    level INTEGER NOT NULL,
    bucket BIGINT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (mode, level, bucket)
);
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value BIGINT NOT NULL
);
)sql";

// PostgreSQL's type numbers of the columns the statements give.
constexpr Oid int8Oid = 20, int2Oid = 21, int4Oid = 23;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// "?N" becomes "$N"; the statements hold no "?" elsewhere.
std::string dollarParameters(const char* sql) {
    std::string text = sql;
    for (char& c : text) {
        if (c == '?') {
            c = '$';
        }
    }
    return text;
}

std::int64_t bigEndian(const char* bytes, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    // Sign-extends the 2- and 4-byte kinds.
    const int unused = 64 - 8 * size;
    // The bytes ff fe give 65534 at size 2; shifted up by 48 bits and back down as a signed number
    // they become -2. A size of 8 fills the value and needs no shift.
    return unused == 0 ? static_cast<std::int64_t>(value)
                       : static_cast<std::int64_t>(value << unused) >> unused;
}

// PostgreSQL's messages run over several lines (DETAIL, HINT, CONTEXT) and end with a newline;
// the server logs each request on one line.
std::string oneLine(const std::string& text) {
    std::string line;
    bool space = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A blank is only noted here and written before the next visible character, so a run
            // of blanks shrinks to one space and blanks at either end vanish.
            space = !line.empty();
        } else {
            if (space) {
                line += ' ';
                space = false;
            }
            line += c;
        }
    }
    return line;
}

// A failed statement's state and primary message ("40P01: deadlock detected"), or the
// connection's message when the database sent none.
std::string describe(const PGresult* result, PGconn* connection) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (state && primary) {
        return oneLine(std::string(state) + ": " + primary);
    }
    return oneLine(PQerrorMessage(connection));
}

// Relies on the binary format that run asks for, in which integers arrive in network byte order. A
// null has length 0, fails the size tests and so becomes an empty string, even in an integer
// column.
SqlValue column(const PGresult* result, int row, int index) {
    const char* bytes = PQgetvalue(result, row, index);
    const int size = PQgetlength(result, row, index);
    const Oid type = PQftype(result, index);
    if ((type == int8Oid && size == 8) || (type == int4Oid && size == 4) || (type == int2Oid && size == 2)) {
        return bigEndian(bytes, size);
    }
    return std::string(bytes, static_cast<std::size_t>(size));
}

} // namespace

PostgresConnection::PostgresConnection(const std::string& address, bool createSchema) : address_(address) {
    connect();
    if (createSchema) {
        this->createSchema();
    }
    prepare();
}

PostgresConnection::~PostgresConnection() {
    PQfinish(connection_);
}

void PostgresConnection::connect() {
    PQfinish(connection_);
    connection_ = PQconnectdb(address_.c_str());
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
        // Copies the message, since PQfinish frees the connection that holds it.
        const std::string message = connection_ ? oneLine(PQerrorMessage(connection_)) : "out of memory";
        PQfinish(connection_);
        connection_ = nullptr;
        throw SqlError("cannot connect to PostgreSQL: " + message, false);
    }
    // Notices (a table that exists already) are not errors; the server's log has no room for them.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

void PostgresConnection::prepare() {
    const auto& texts = storeSqlTexts(SqlDialect::postgresql);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Must match the name run builds from the StoreSql value, so the texts have to stand in
        // the order of that enum. No parameter types are given below: the server infers them from
        // each statement.
        const std::string name = "s" + std::to_string(i);
        PGresult* result =
            PQprepare(connection_, name.c_str(), dollarParameters(texts[i]).c_str(), 0, nullptr);
        check(result);
        PQclear(result);
    }
}

void PostgresConnection::createSchema() {
    execute("BEGIN");
    try {
        execute(schema);
        // Read while the schema's advisory lock is still held. It lasts until the transaction
        // ends, so another starting instance looks for this row only after the upgrade here is
        // committed or undone.
        PGresult* raw = PQexec(connection_, "SELECT 1 FROM meta WHERE key = 'rank_counts'");
        check(raw);
        // Takes ownership only after check, which frees a failed result itself; the other order
        // would free it twice.
        const Result upgraded(raw);
        if (PQntuples(raw) == 0) {
            execute(rankCountsUpgrade);
        }
        execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

void PostgresConnection::check(PGresult* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        return;
    }
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const bool conflict = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
    // Built before PQclear, because the state and primary message point into the result, and
    // before PQreset, which replaces the connection's own message.
    const std::string message = describe(result, connection_);
    PQclear(result);
    if (PQstatus(connection_) != CONNECTION_OK) {
        // Reopened for the next statement; this one is lost with its transaction.
        PQreset(connection_);
        // If reopening failed, the next statement fails here too and tries it again.
        if (PQstatus(connection_) == CONNECTION_OK) {
            PQsetNoticeProcessor(
                connection_, [](void*, const char*) {}, nullptr);
            // Prepared statements belong to their session, so the new one has none until this
            // runs.
            prepare();
        }
        throw SqlError("PostgreSQL connection lost: " + message, true);
    }
    throw SqlError("PostgreSQL error " + message, conflict);
}

// PQexec accepts several statements in one text, as the schema needs. It stops at the first that
// fails and gives the result of the last one run, so one check covers the whole text.
void PostgresConnection::execute(const char* sql) {
    // Only for the fixed texts of the server: they carry no outside value.
    PGresult* result = PQexec(connection_, sql);
    check(result);
    PQclear(result);
}

std::vector<SqlRow> PostgresConnection::run(StoreSql statement, const std::vector<SqlValue>& parameters) {
    // Sized up front and never grown: values keeps pointers into these strings, which a
    // reallocation would leave dangling. The strings in parameters outlive the call, so their
    // bytes are not copied.
    std::vector<std::string> numbers(parameters.size());
    std::vector<const char*> values(parameters.size());
    std::vector<int> lengths(parameters.size());
    std::vector<int> formats(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&parameters[i])) {
            numbers[i] = std::to_string(*number);
            values[i] = numbers[i].c_str();
            lengths[i] = static_cast<int>(numbers[i].size());
        } else {
            const std::string& bytes = std::get<std::string>(parameters[i]);
            values[i] = bytes.data();
            lengths[i] = static_cast<int>(bytes.size());
            // Format 1 sends the bytes as they are, with their length, so zero bytes and 8-bit
            // characters survive. Numbers keep format 0, decimal text.
            formats[i] = 1;
        }
    }
    const std::string name = "s" + std::to_string(static_cast<std::size_t>(statement));
    PGresult* raw = PQexecPrepared(connection_, name.c_str(), static_cast<int>(parameters.size()),
                                   values.data(), lengths.data(), formats.data(), 1);
    check(raw);
    Result result(raw);
    std::vector<SqlRow> rows;
    const int count = PQntuples(raw);
    const int columns = PQnfields(raw);
    for (int row = 0; row < count; ++row) {
        SqlRow values;
        for (int i = 0; i < columns; ++i) {
            values.push_back(column(raw, row, i));
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

void PostgresConnection::begin() {
    execute("BEGIN");
}

void PostgresConnection::commit() {
    execute("COMMIT");
}

// Ignores the result, since it runs while another error is being handled and must not replace it.
void PostgresConnection::rollback() noexcept {
    if (connection_) {
        PQclear(PQexec(connection_, "ROLLBACK"));
    }
}
