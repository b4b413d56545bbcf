// The hiscore server's whole request path from raw bytes: the server's own request reader under
// its limits, fed in pieces as a socket hands them, its request handler, the multipart form, the
// request document and the exchange with an SQLite store, as the server's connection does it
// without the socket. The input is a series of connections, one request each: the bytes a request leaves are
// the next connection's, until one is refused or the bytes end mid-request. A run of 32 "@"
// stands for the identity the last answer handed out, so an input can be a client that comes
// back. The store is one file for the whole run, emptied before each input, so that a find
// reproduces from its input alone.
//
// However the pieces fall, the reader must make the same of the bytes (the same request, or a
// refusal) and take no more of them than the limits allow. After every request the database must
// be intact, no client may hold more than a table's entries in one mode, the place counts must
// agree with the entries, and the answer must tell the store's truth: the registered records at
// their places, the top lists as the store ranks them. A refused request, and one the service
// never sees, changes nothing.
#include "FuzzCheck.h"
#include "ServerOptions.h"
#include "hiscores/HiScoreRecord.h"
#include "http/HttpSettings.h"
#include "http/RequestHandler.h"
#include "http/RequestReader.h"
#include "io/XmlReader.h"
#include "protocol/SyncService.h"
#include "store/HiScoreStore.h"
#include "support/ScratchFolder.h"
#include <algorithm>
#include <array>
#include <boost/asio/buffer.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using Request = RequestReader::Request;

constexpr std::size_t maxConnections = 4;
constexpr std::string_view identityMark = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@";
constexpr const char* clientAddress = "127.0.0.1";

// The harness's own connection to the store's file, beside the store's.
class Database {
public:
    using Value = std::variant<std::int64_t, std::string>;
    using Rows = std::vector<std::vector<std::string>>;

    explicit Database(const std::string& path) {
        fuzzCheck(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Database() {
        for (const auto& [sql, statement] : statements_) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(db_);
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(const char* sql) {
        fuzzCheck(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK);
    }

    // Every column as text, NULL as the empty text.
    Rows rows(const char* sql, const std::vector<Value>& parameters = {}) {
        sqlite3_stmt* statement = prepared(sql);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const int index = static_cast<int>(i + 1);
            if (const auto* number = std::get_if<std::int64_t>(&parameters[i])) {
                sqlite3_bind_int64(statement, index, *number);
            } else {
                const std::string& text = std::get<std::string>(parameters[i]);
                sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        Rows result;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string>& row = result.emplace_back();
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const auto* text = sqlite3_column_text(statement, column);
                const int size = sqlite3_column_bytes(statement, column);
                row.emplace_back(
                    text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                         : std::string());
            }
        }
        fuzzCheck(step == SQLITE_DONE);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return result;
    }

    std::int64_t number(const char* sql, const std::vector<Value>& parameters = {}) {
        const Rows result = rows(sql, parameters);
        fuzzCheck(result.size() == 1 && result.front().size() == 1);
        return std::stoll(result.front().front());
    }

private:
    sqlite3_stmt* prepared(const char* sql) {
        sqlite3_stmt*& statement = statements_[sql];
        if (!statement) {
            fuzzCheck(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
                      SQLITE_OK);
        }
        return statement;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

struct Fixture {
    ScratchFolder folder{"gridbloom-fuzz-server"};
    std::string path = (folder.path() / "store.sqlite").string();
    std::unique_ptr<HiScoreStore> store = HiScoreStore::open(path, 2);
    Database database{path};
    // The server's defaults, but that a page of any origin may exchange, so that preflights are
    // served too, and limits that inputs of a few KiB reach: the game's own requests (a header of
    // about 300 bytes, 3.5 KiB after it) still fit.
    ServerOptions options = [] {
        char name[] = "gridbloom-hiscored";
        char allow[] = "--allow-origin=*";
        char* argv[] = {name, allow, nullptr};
        ServerOptions parsed = ServerOptions::parse(2, argv);
        fuzzCheck(parsed.error.empty());
        parsed.http.maxHeaderBytes = 512;
        parsed.http.maxRequestBytes = 4096;
        return parsed;
    }();
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

// The answer as the game's reader sees it.
class Answer : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override {
        if (name == "client_guid") {
            client = value;
        } else if (name == "msg") {
            refused = true;
        }
    }
    int readChild(XmlReader& reader, const std::string& name) override {
        if (name == "Record") {
            HiScoreRecord record;
            reader.readElement(record);
            (part_ == Part::registration ? registered : top).push_back(record);
            return 0;
        }
        const Part outer = part_;
        part_ = name == "RegistrationInfo" ? Part::registration : name == "Top100" ? Part::top : part_;
        reader.readElement(*this);
        part_ = outer;
        return 0;
    }

    std::string client;
    bool refused = false;
    std::vector<HiScoreRecord> registered;
    std::vector<HiScoreRecord> top;

private:
    enum class Part { root, registration, top };
    Part part_ = Part::root;
};

// Whatever a request may change.
Database::Rows storeState() {
    return fixture().database.rows(
        "SELECT (SELECT group_concat(guid) FROM clients), (SELECT group_concat(id) FROM "
        "entries), (SELECT value FROM meta WHERE key = 'top_generation')");
}

// The counts of the rank buckets, each entry once per level, as the store's upgrade makes them.
constexpr const char* bucketsDiffer = R"sql(
WITH expected(mode, level, bucket, n) AS (
    SELECT mode, 0, score, COUNT(*) FROM entries GROUP BY mode, score
    UNION ALL SELECT mode, 1, score >> 8, COUNT(*) FROM entries GROUP BY mode, score >> 8
    UNION ALL SELECT mode, 2, score >> 16, COUNT(*) FROM entries GROUP BY mode, score >> 16
    UNION ALL SELECT mode, 3, score >> 24, COUNT(*) FROM entries GROUP BY mode, score >> 24),
counted AS (SELECT mode, level, bucket, n FROM rank_counts WHERE n <> 0)
SELECT (SELECT COUNT(*) FROM (SELECT * FROM expected EXCEPT SELECT * FROM counted))
     + (SELECT COUNT(*) FROM (SELECT * FROM counted EXCEPT SELECT * FROM expected))
)sql";

void checkStore() {
    Database& database = fixture().database;
    fuzzCheck(database.rows("PRAGMA integrity_check") == Database::Rows{{"ok"}});
    fuzzCheck(database.rows("PRAGMA foreign_key_check").empty());
    fuzzCheck(database.number("SELECT COUNT(*) FROM (SELECT 1 FROM entries GROUP BY client, mode HAVING "
                              "COUNT(*) > ?1)",
                              {std::int64_t{SyncService::maxLength}}) == 0);
    fuzzCheck(database.number("SELECT COUNT(*) FROM entries WHERE score <= 0 OR mode < 0 OR mode >= ?1",
                              {std::int64_t{SyncService::numModes}}) == 0);
    fuzzCheck(database.number(bucketsDiffer) == 0);
}

std::vector<Database::Value> entryKey(const std::string& client, const HiScoreRecord& record) {
    return {client,         std::int64_t{record.mode}, std::int64_t{record.score}, record.name, record.email,
            record.country, record.extendedInfo};
}

// Each registered record is the client's entry, at the place its score and age give it.
void checkRegistered(const Answer& answer) {
    Database& database = fixture().database;
    for (const HiScoreRecord& record : answer.registered) {
        const Database::Rows id =
            database.rows("SELECT id FROM entries WHERE client = ?1 AND mode = ?2 AND score = "
                          "?3 AND name = ?4 AND email = ?5 AND country = ?6 AND "
                          "extended_info = ?7",
                          entryKey(answer.client, record));
        fuzzCheck(id.size() == 1);
        const std::int64_t above = database.number(
            "SELECT COUNT(*) FROM entries WHERE mode = ?1 AND (score > ?2 OR (score = ?2 AND id < ?3))",
            {std::int64_t{record.mode}, std::int64_t{record.score}, std::stoll(id.front().front())});
        fuzzCheck(record.guid == above + 1 && !record.your);
    }
}

// The top lists are the store's best of each mode, the client's own with its e-mail address.
void checkTop(const Answer& answer) {
    std::size_t next = 0;
    for (std::int32_t mode = 0; mode < SyncService::numModes; ++mode) {
        const Database::Rows best =
            fixture().database.rows("SELECT client, score, name, email, country, extended_info FROM entries "
                                    "WHERE mode = ?1 ORDER BY score DESC, id LIMIT ?2",
                                    {std::int64_t{mode}, std::int64_t{SyncService::maxLength}});
        for (std::size_t place = 0; place < best.size(); ++place, ++next) {
            fuzzCheck(next < answer.top.size());
            const HiScoreRecord& record = answer.top[next];
            const auto& row = best[place];
            const bool own = row[0] == answer.client;
            fuzzCheck(record.mode == mode && record.guid == static_cast<std::int32_t>(place + 1) &&
                      record.your == own && std::to_string(record.score) == row[1] && record.name == row[2] &&
                      record.email == (own ? row[3] : std::string()) && record.country == row[4] &&
                      record.extendedInfo == row[5]);
        }
    }
    fuzzCheck(next == answer.top.size());
}

// The identity the answer hands out; none for a refusal.
std::string checkAnswer(const std::string& text, const Database::Rows& before) {
    std::string copy = text;
    Answer answer;
    fuzzCheck(XmlReader::loadText(copy, answer));
    if (answer.refused) {
        fuzzCheck(storeState() == before);
        return {};
    }
    fuzzCheck(fixture().database.number("SELECT COUNT(*) FROM clients WHERE guid = ?1", {answer.client}) ==
              1);
    checkRegistered(answer);
    checkTop(answer);
    return answer.client;
}

// The sizes of the pieces a socket hands the server, drawn from the input so that a find
// reproduces: a few bytes, a few dozen, a few KiB, or all that a read may take.
class Pieces {
public:
    explicit Pieces(std::string_view input)
        : random_(static_cast<std::uint32_t>(std::hash<std::string_view>{}(input))) {}

    std::size_t next() {
        constexpr std::array<std::uint32_t, 3> most = {4, 64, 4096};
        const std::uint32_t kind = random_() % (most.size() + 1);
        return kind == most.size() ? std::numeric_limits<std::size_t>::max() : 1 + random_() % most[kind];
    }

private:
    std::minstd_rand random_;
};

// One request read from the front of the bytes by the server's own reader, as its connection
// reads from a socket that delivers the bytes in the given pieces (none: each read takes all it
// may); the end of the bytes is the client's end of the connection.
struct Reading {
    RequestReader::Progress progress = RequestReader::Progress::needMore;
    // The bytes the reader took from the socket, and those of them a complete request used.
    std::size_t received = 0;
    std::size_t used = 0;
};

Reading read(RequestReader& reader, std::string_view bytes, Pieces* pieces) {
    Reading reading;
    while (reading.progress == RequestReader::Progress::needMore) {
        const boost::asio::mutable_buffer space = reader.space();
        // A reader that asks for nothing more and refuses nothing would hold the connection
        // until its deadline.
        fuzzCheck(space.size() > 0);
        if (reading.received == bytes.size()) {
            reading.progress = reader.ended();
            break;
        }
        const std::size_t size =
            std::min({space.size(), bytes.size() - reading.received,
                      pieces ? pieces->next() : std::numeric_limits<std::size_t>::max()});
        std::memcpy(space.data(), bytes.data() + reading.received, size);
        reading.received += size;
        reading.progress = reader.received(size);
    }
    reading.used = reading.received - reader.unread();
    return reading;
}

// All the reader made of a whole request.
std::string described(const Request& request) {
    std::string text = std::string(request.method_string()) + " " + std::string(request.target()) + " " +
                       std::to_string(request.version()) + "\n";
    for (const auto& field : request) {
        text += std::string(field.name_string()) + ": " + std::string(field.value()) + "\n";
    }
    return text + "\n" + request.body();
}

bool refused(RequestReader::Progress progress) {
    return progress == RequestReader::Progress::tooLarge || progress == RequestReader::Progress::malformed;
}

// Reads a request in pieces and again in reads as large as they may be: however the socket cuts
// the bytes, the reader makes the same of them, and takes no more than the limits allow. A
// request both malformed and over a limit may be refused for either, by which the parser meets
// first: it looks for the header's end before its fields when the header comes in pieces.
std::optional<Request> readRequest(std::string_view& bytes, const HttpSettings& settings, Pieces& pieces) {
    RequestReader inPieces(settings);
    RequestReader whole(settings);
    const Reading cut = read(inPieces, bytes, &pieces);
    const Reading uncut = read(whole, bytes, nullptr);
    fuzzCheck(cut.progress == uncut.progress || (refused(cut.progress) && refused(uncut.progress)));
    fuzzCheck(cut.received <= settings.maxHeaderBytes + settings.maxRequestBytes &&
              uncut.received <= settings.maxHeaderBytes + settings.maxRequestBytes);
    if (cut.progress != RequestReader::Progress::complete) {
        return std::nullopt;
    }
    fuzzCheck(cut.used == uncut.used && described(inPieces.request()) == described(whole.request()));
    fuzzCheck(inPieces.request().body().size() <= settings.maxRequestBytes);
    bytes.remove_prefix(cut.used);
    return inPieces.request();
}

void replaceMarks(std::string& bytes, const std::string& identity) {
    for (std::size_t at = bytes.find(identityMark); at != std::string::npos;
         at = bytes.find(identityMark, at + identity.size())) {
        bytes.replace(at, identityMark.size(), identity);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& made = fixture();
    made.database.execute("DELETE FROM entries; DELETE FROM clients; DELETE FROM rank_counts");
    // A new service per input: its top lists and identity counts start afresh with the store.
    SyncService service(*made.store, made.options.newClientsPerHour);
    RequestHandler handler(service, made.options.http);
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string_view rest = input;
    Pieces pieces(input);
    for (std::size_t connection = 0; connection < maxConnections && !rest.empty(); ++connection) {
        const Database::Rows before = storeState();
        const std::optional<Request> request = readRequest(rest, made.options.http, pieces);
        if (!request) {
            break;
        }
        const RequestHandler::Answer answer = handler.handle(*request, clientAddress);
        checkStore();
        // Only what reaches the service is answered 200 (a preflight gets 204, all else 404).
        if (answer.response.result() != boost::beast::http::status::ok) {
            fuzzCheck(storeState() == before);
            continue;
        }
        const std::string identity = checkAnswer(answer.response.body(), before);
        if (identity.size() == identityMark.size()) {
            // The rest of the input comes from the client that was given (or kept) the identity.
            std::string later(rest);
            replaceMarks(later, identity);
            input = std::move(later);
            rest = input;
        }
    }
    return 0;
}
