#include "server/LoopbackFixture.h"
#include "store/HiScoreStore.h"
#include "support/FolderTest.h"
#include <libpq-fe.h>
#include <regex>

namespace {

// Makes every insert of an entry fail with the SQLSTATE until failures of them have failed. The
// count is a sequence, which no rollback takes back, so it also counts the attempts.
void forceFailures(const std::string& database, const std::string& state, int failures) {
    PGconn* connection = PQconnectdb(database.c_str());
    const std::string sql =
        "CREATE SEQUENCE attempts;"
        "CREATE FUNCTION fail() RETURNS trigger AS $$ BEGIN"
        "  IF nextval('attempts') <= " +
        std::to_string(failures) + " THEN RAISE EXCEPTION 'forced failure' USING ERRCODE = '" + state +
        "', DETAIL = 'a second line'; END IF;"
        "  RETURN NEW; END $$ LANGUAGE plpgsql;"
        "CREATE TRIGGER fail BEFORE INSERT ON entries FOR EACH ROW EXECUTE FUNCTION fail();";
    PGresult* result = PQexec(connection, sql.c_str());
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
}

int attempts(const std::string& database) {
    PGconn* connection = PQconnectdb(database.c_str());
    PGresult* result = PQexec(connection, "SELECT last_value FROM attempts");
    const int count = PQntuples(result) == 1 ? std::stoi(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(connection);
    return count;
}

HiScoreRecord result(std::int32_t score) {
    HiScoreRecord record;
    record.score = score;
    record.name = "Ann";
    return record;
}

} // namespace

// A transaction that PostgreSQL ends for a conflict with another one (a deadlock, a serialisation
// failure) is run again from its start, a few times at most; any other failure at once ends the
// exchange as a failure, never as a success, with the database's message on one line.
TEST_F(FolderTest, APostgreSQLConflictIsRetriedABoundedNumberOfTimes) {
    struct Case {
        std::string state;
        int failures;
        bool kept;
        int attempts;
    };
    const std::vector<Case> cases = {
        {"40P01", 1, true, 2},     // deadlock detected
        {"40001", 2, true, 3},     // could not serialize access
        {"40P01", 1000, false, 5}, // a conflict each time: given up after five attempts
        {"P0001", 1, false, 1},    // no conflict: not retried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state + " x " + std::to_string(c.failures));
        const std::string database = newDatabase(StoreKind::postgresql, folder_, "retry");
        ASSERT_FALSE(database.empty());
        const auto store = HiScoreStore::open(database, 2);
        forceFailures(database, c.state, c.failures);
        const std::string client = "0123456789abcdef0123456789abcdef";
        std::string failure;
        HiScoreStore::Exchange exchange;
        try {
            exchange = store->exchange(client, true, {result(500)}, 10);
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        EXPECT_EQ(attempts(database), c.attempts);
        EXPECT_EQ(store->clientExists(client), c.kept);
        EXPECT_EQ(store->top(0, 10).size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(failure, "");
            ASSERT_EQ(exchange.registered.size(), 1u);
            EXPECT_EQ(exchange.registered.front().guid, 1);
        } else {
            EXPECT_NE(failure.find("forced failure"), std::string::npos) << failure;
            EXPECT_NE(failure.find(c.state), std::string::npos) << failure;
            EXPECT_EQ(failure.find('\n'), std::string::npos) << failure;
        }
    }
}

// What the player and the log get when the store gives up: an error answer, and one log line.
TEST_F(LoopbackTest, AStoreFailureIsAnsweredAsAnErrorOnOneLogLine) {
    const std::string database = newDatabase(StoreKind::postgresql, folder_, "failing");
    ASSERT_FALSE(database.empty());
    // The tables first, for the trigger to go on.
    HiScoreStore::open(database, 1);
    forceFailures(database, "40P01", 1000);
    ServerProcess server(database);
    ASSERT_GT(server.port(), 0);
    HiScoreSync player(http_, clock_, {});
    player.insertLocal(0, record(500, 0, "Ann"));
    const HttpAnswer answer = http_.post(postTo(server.port(), player, player.requestText()), {});
    EXPECT_EQ(answer.body, "<ServerAnswer>\r\n<Error msg=\"SERVER ERROR\"/>\r\n</ServerAnswer>\r\n");
    server.stop();
    EXPECT_NE(server.log().find(" 200 store failed: "), std::string::npos) << server.log();
    const std::regex stamped("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ .*");
    std::istringstream lines(server.log());
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    }
}
