// The hiscore server's whole request path from raw bytes: Beast's request parser under the
// server's own limits, the multipart form, the request document and the exchange with an SQLite
// store, handed on as the server's connection does. The input is a series of connections, one
// request each: the bytes a request leaves are the next connection's, until one is refused. A run
// of 32 "@" stands for the identity the last answer handed out, so an input can be a client that
// comes back. The store is one file for the whole run, emptied before each input, so that a find
// reproduces from its input alone.
//
// After every request the database must be intact, no client may hold more than a table's
// entries in one mode, the place counts must agree with the entries, and the answer must tell
// the store's truth: the registered records at their places, the top lists as the store ranks
// them. A refused request, and one the service never sees, changes nothing.
#include "FuzzCheck.h"
#include "HiScoreStore.h"
#include "HttpSettings.h"
#include "MultipartForm.h"
#include "RequestLog.h"
#include "ServerOptions.h"
#include "SyncService.h"
#include "hiscores/HiScoreProtocol.h"
#include "hiscores/HiScoreRecord.h"
#include "io/XmlReader.h"
#include "support/ScratchFolder.h"
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;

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
    // The server's defaults, from an empty command line.
    ServerOptions options = [] {
        char name[] = "gridbloom-hiscored";
        char* argv[] = {name, nullptr};
        return ServerOptions::parse(1, argv);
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

// Reads one request from the front of the bytes, as the server's connection reads with its
// limits, and takes off what it used. None when the server answers with an error or closes.
std::optional<Request> readRequest(std::string_view& bytes, const HttpSettings& settings) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(settings.maxRequestBytes);
    parser.header_limit(static_cast<std::uint32_t>(settings.maxHeaderBytes));
    parser.eager(true);
    boost::beast::error_code error;
    for (;;) {
        const std::size_t used =
            bytes.empty() ? 0 : parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
        bytes.remove_prefix(used);
        if (parser.is_done()) {
            return parser.release();
        }
        if (error && error != http::error::need_more) {
            return std::nullopt;
        }
        // Beast's read gives the parser what is there again until it asks for more: a parser
        // that takes nothing and asks for nothing would hold the server's thread for ever.
        fuzzCheck(bytes.empty() || used > 0 || error == http::error::need_more);
        if (bytes.empty() || used == 0) {
            // Nothing more is coming: the connection's end, as Beast's read takes it.
            if (!parser.got_some()) {
                return std::nullopt;
            }
            parser.put_eof(error);
            return error || !parser.is_done() ? std::nullopt : std::optional<Request>(parser.release());
        }
    }
}

// What the server's connection hands the service for a request; none for a request that is not
// an exchange (a preflight, another path or method), which the service never sees.
std::optional<SyncService::Outcome> serve(const Request& request, SyncService& service) {
    if (request.method() != http::verb::post ||
        RequestLog::decodedPath(request.target()) != hiscoreprotocol::requestPath) {
        return std::nullopt;
    }
    const MultipartForm form(request[http::field::content_type], request.body());
    const auto text = form.field("text");
    if (!text) {
        return SyncService::refusal("NO DATA");
    }
    return service.handle(*text, clientAddress);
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
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string_view rest = input;
    for (std::size_t connection = 0; connection < maxConnections && !rest.empty(); ++connection) {
        const Database::Rows before = storeState();
        const std::optional<Request> request = readRequest(rest, made.options.http);
        const std::optional<SyncService::Outcome> outcome = request ? serve(*request, service) : std::nullopt;
        checkStore();
        if (!outcome) {
            fuzzCheck(storeState() == before);
            if (!request) {
                break;
            }
            continue;
        }
        const std::string identity = checkAnswer(outcome->answer, before);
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
