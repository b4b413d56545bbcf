/*
 * Runs request texts through the sync service and compares its answers and what the store then
 * holds, once on SQLite and once on PostgreSQL. The fixture opens a new store for each test and
 * builds the service on it; requestWith has a HiScoreSync client write the request, so checksum
 * and layout are the game's own. A client becomes a known one when an earlier answer's client_guid
 * is fed back to it before its request text is taken. Tests on refusal damage such a valid text
 * and then look for traces in the store.
 */
#include "protocol/SyncService.h"
#include "hiscores/HiScoreFolder.h"
#include "server/StoreDatabase.h"
#include "store/HiScoreStore.h"
#include <vector>

// The server's checks and bookkeeping, without HTTP, on each store: request texts made by the
// game's own code.
class SyncServiceTest : public HiScoreFolder, public testing::WithParamInterface<StoreKind> {
protected:
    // The base class goes first, since the database is made in folder_. If no database can be
    // made, the fatal assertion keeps the test body from running with a null service_.
    void SetUp() override {
        HiScoreFolder::SetUp();
        const std::string database = newDatabase(GetParam(), folder_, "store");
        ASSERT_FALSE(database.empty());
        store_ = HiScoreStore::open(database, 2);
        service_ = std::make_unique<Service>(*store_, newClientsPerHour);
    }

    // High enough that the limit does not disturb the other tests: the longest sends 37 requests
    // from the one address.
    static constexpr std::size_t newClientsPerHour = 50;

    // The service with the address of every request.
    class Service : public SyncService {
    public:
        using SyncService::SyncService;
        // Hides the two-argument handle of the base class. Tests that need other addresses use a
        // SyncService of their own.
        Outcome handle(const std::string& text) { return SyncService::handle(text, "192.0.2.1"); }
    };

    // A request from a client whose local table 0 holds these records.
    std::string requestWith(const std::vector<std::pair<std::int32_t, std::string>>& entries,
                            const std::string& identityAnswer = "") {
        // A new client object for each request, so nothing but identityAnswer carries an identity
        // from one request to the next.
        HiScoreSync client(http_, clock_, {});
        for (const auto& [score, name] : entries) {
            client.insertLocal(0, record(score, 0, name));
        }
        // Plays a whole sync against a prepared answer, so that the client takes the identity from
        // it the way the game does. Without this step the request comes from a client that has no
        // identity yet.
        if (!identityAnswer.empty()) {
            http_.setAnswer({HttpFailure::none, identityAnswer});
            client.startSync();
            // The sync runs in the background; its answer may be applied only once it has ended.
            while (client.syncRunning()) {
                std::this_thread::yield();
            }
            client.applyAnswer();
        }
        // Taken last, because the text must contain both the records and the identity just
        // applied.
        return client.requestText();
    }

    static std::string errorAnswer(const std::string& message) {
        return "<ServerAnswer>\r\n<Error msg=\"" + message + "\"/>\r\n</ServerAnswer>\r\n";
    }

    // The text after the first "from" up to the next "to". It is empty if "from" is missing; if
    // "to" is missing, substr clips the oversized length and the rest of the text comes back.
    static std::string between(const std::string& text, const std::string& from, const std::string& to) {
        const auto start = text.find(from);
        if (start == std::string::npos) {
            return {};
        }
        const auto end = text.find(to, start + from.size());
        return text.substr(start + from.size(), end - start - from.size());
    }

    // Declared before service_, which works on it: members are destroyed in reverse order, so the
    // service goes first.
    std::unique_ptr<HiScoreStore> store_;
    std::unique_ptr<Service> service_;
};

INSTANTIATE_TEST_SUITE_P(Stores, SyncServiceTest, testing::Values(StoreKind::sqlite, StoreKind::postgresql),
                         storeName);

TEST_P(SyncServiceTest, RegistersANewClientAndAnswersInTheGamesDialect) {
    const std::string answer = service_->handle(requestWith({{500, "Ann"}, {300, "Ann"}})).answer;
    const std::string identity = between(answer, "<ServerAnswer client_guid=\"", "\"");
    EXPECT_EQ(identity.size(), 32u);
    // The guid of an answered record is its place: 500 is first, 300 second. The same entries are
    // marked FALSE in the registration part and TRUE in the top list, where "your" tells the
    // client's own entries from others'.
    const std::string expected =
        "<ServerAnswer client_guid=\"" + identity +
        "\">\r\n<RegistrationInfo>\r\n"
        "<Record your=\"FALSE\" guid=\"1\" score=\"500\" mode=\"0\" name=\"Ann\" email=\"\" country=\"\" "
        "extended_info=\"\"/>\r\n"
        "<Record your=\"FALSE\" guid=\"2\" score=\"300\" mode=\"0\" name=\"Ann\" email=\"\" country=\"\" "
        "extended_info=\"\"/>\r\n"
        "</RegistrationInfo>\r\n<Top100>\r\n"
        "<Record your=\"TRUE\" guid=\"1\" score=\"500\" mode=\"0\" name=\"Ann\" email=\"\" country=\"\" "
        "extended_info=\"\"/>\r\n"
        "<Record your=\"TRUE\" guid=\"2\" score=\"300\" mode=\"0\" name=\"Ann\" email=\"\" country=\"\" "
        "extended_info=\"\"/>\r\n"
        "</Top100>\r\n</ServerAnswer>\r\n";
    EXPECT_EQ(answer, expected);
    // A second client gets another identity and sees the first one's entries as not its own.
    const std::string other = service_->handle(requestWith({})).answer;
    EXPECT_NE(between(other, "client_guid=\"", "\""), identity);
    EXPECT_NE(other.find("<Record your=\"FALSE\" guid=\"1\" score=\"500\""), std::string::npos);
}

TEST_P(SyncServiceTest, RefusedRequestsChangeNothing) {
    // One valid request is the base for most cases, so each differs from an accepted text in one
    // spot.
    const std::string valid = requestWith({{500, "Ann"}});
    // Replaces the first occurrence. If "from" does not occur, replace throws, so a case cannot
    // pass by leaving the text unedited. The checksum is not made anew, hence score 501 gives
    // CHECKSUM MISMATCH, while the other edits must be reported under their own message.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // One record more than the game's own request contains is already too many.
    std::string tooMany = valid;
    tooMany.insert(tooMany.find("</HiScore>"), "<Record score=\"0\" mode=\"0\"/>\r\n");
    // Texts with a zero byte are built with an explicit length, 4 or 11, as the string would
    // otherwise end at that byte. Control characters are tried both through the game's own writer
    // and by editing the finished text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {edited("score=\"500\"", "score=\"501\""), "CHECKSUM MISMATCH"},
        {edited("product_id=\"2\"", "product_id=\"3\""), "UNKNOWN PRODUCT"},
        {edited(" product_id=\"2\"", ""), "UNKNOWN PRODUCT"},
        {edited("num_modes=\"3\"", "num_modes=\"4\""), "UNSUPPORTED TABLE SIZE"},
        {edited("max_length=\"10\"", "max_length=\"10x\""), "UNSUPPORTED TABLE SIZE"},
        {tooMany, "TOO MANY RECORDS"},
        {edited("extended_info=\"\"/>", "extended_info=\"\">\r\n<Inner/>\r\n</Record>"), "MALFORMED REQUEST"},
        {edited("mode=\"0\" name=\"Ann\"", "mode=\"3\" name=\"Ann\""), "MALFORMED REQUEST"},
        {edited("name=\"Ann\"", "name=\"" + std::string(65, 'n') + "\""), "MALFORMED REQUEST"},
        {requestWith({{500, std::string("A\0nn", 4)}}), "MALFORMED REQUEST"},
        {requestWith({{500, "A\x01nn"}}), "MALFORMED REQUEST"},
        {edited("name=\"Ann\"", std::string("name=\"A\0nn\"", 11)), "MALFORMED REQUEST"},
        {edited("name=\"Ann\"", "name=\"A\x1fnn\""), "MALFORMED REQUEST"},
        {edited("email=\"\"", "email=\"a\nb\""), "MALFORMED REQUEST"},
        {edited("country=\"\"", "country=\"\t\""), "MALFORMED REQUEST"},
        {edited("extended_info=\"\"", "extended_info=\"\r\""), "MALFORMED REQUEST"},
        {edited("score=\"500\"", "score=\"12abc\""), "MALFORMED REQUEST"},
        {edited("score=\"500\"", "score=\"99999999999\""), "MALFORMED REQUEST"},
        {edited("score=\"500\"", "score=\"+500\""), "MALFORMED REQUEST"},
        {edited("score=\"500\"", "score=\" 500\""), "MALFORMED REQUEST"},
        {edited("score=\"500\"", "score=\"\""), "MALFORMED REQUEST"},
        {edited("mode=\"0\" name=\"Ann\"", "mode=\"0x\" name=\"Ann\""), "MALFORMED REQUEST"},
        {edited("guid=\"0\" score=\"500\"", "guid=\"-\" score=\"500\""), "MALFORMED REQUEST"},
        {edited("your=\"FALSE\" guid=\"0\" score=\"500\"", "your=\"yes\" guid=\"0\" score=\"500\""),
         "MALFORMED REQUEST"},
        {edited("name=\"Ann\"", "name=\"Ann\" colour=\"red\""), "MALFORMED REQUEST"},
        {edited("name=\"Ann\"", "name=\"A\x7fnn\""), "MALFORMED REQUEST"},
        // The C1 controls of Latin-1: no font of the game draws them and no name entry types them.
        {edited("name=\"Ann\"", "name=\"A\x80nn\""), "MALFORMED REQUEST"},
        {edited("email=\"\"", "email=\"\x85\""), "MALFORMED REQUEST"},
        {edited("country=\"\"", "country=\"\x9f\""), "MALFORMED REQUEST"},
        {edited("product_id=\"2\"", "product_id=\"2x\""), "UNKNOWN PRODUCT"},
        {edited("num_modes=\"3\"", "num_modes=\"3\" extra=\"1\""), "MALFORMED REQUEST"},
        {edited("<HiScore", "<Other"), "MALFORMED REQUEST"},
        {edited("<Record", "<Unknown a=\"1\"/>\r\n<Record"), "MALFORMED REQUEST"},
        {"", "MALFORMED REQUEST"},
        {"<?xml?>", "MALFORMED REQUEST"},
        {valid.substr(0, valid.size() / 2), "MALFORMED REQUEST"},
    };
    for (const auto& [request, message] : cases) {
        EXPECT_EQ(service_->handle(request).answer, errorAnswer(message)) << request.substr(0, 80);
    }
    // A client without records asks last: the empty top list shows that none of the refused
    // requests left an entry behind.
    const std::string answer = service_->handle(requestWith({})).answer;
    EXPECT_EQ(between(answer, "<Top100>\r\n", "</Top100>"), "");
}

TEST_P(SyncServiceTest, OutsideTextIsStoredAsDataNotAsSql) {
    const std::string name = "x'); DROP TABLE entries; --";
    // The quote and the semicolon would end the value and start a new statement if the name were
    // pasted into the SQL.
    service_->handle(requestWith({{400, name}}));
    const std::string answer = service_->handle(requestWith({})).answer;
    EXPECT_NE(answer.find("name=\"" + name + "\""), std::string::npos);
    // The table still exists and holds the one entry.
    EXPECT_EQ(store_->top(0, 10).size(), 1u);
}

TEST_P(SyncServiceTest, KnownClientsKeepTheirIdentityAndUnknownOnesGetAFreshOne) {
    const std::string first = service_->handle(requestWith({{500, "Ann"}})).answer;
    const std::string identity = between(first, "client_guid=\"", "\"");
    // Feeds the identity back and sends the same record again, as a known client would on its next
    // sync.
    const std::string again =
        service_->handle(requestWith({{500, "Ann"}}, "<ServerAnswer client_guid=\"" + identity + "\"/>"))
            .answer;
    EXPECT_EQ(between(again, "client_guid=\"", "\""), identity);
    EXPECT_EQ(store_->top(0, 10).size(), 1u) << "the same entry sent twice is kept once";

    // An identity that the server did not issue is replaced, not adopted, so a client cannot pick
    // its own.
    const std::string forged =
        service_->handle(requestWith({{1, "Eve"}}, "<ServerAnswer client_guid=\"chosen-by-me\"/>")).answer;
    const std::string assigned = between(forged, "client_guid=\"", "\"");
    EXPECT_NE(assigned, "chosen-by-me");
    EXPECT_EQ(assigned.size(), 32u);
}

TEST_P(SyncServiceTest, EachClientKeepsItsBestTenPerMode) {
    std::vector<std::pair<std::int32_t, std::string>> first, second;
    for (int i = 1; i <= 10; ++i) {
        // The scores interleave: 10 to 100 from the first request, 15 to 105 from the second. The
        // best ten of the twenty are 105, 100, 95 and so on down to 60, five from each request.
        first.push_back({i * 10, "a" + std::to_string(i)});
        second.push_back({i * 10 + 5, "b" + std::to_string(i)});
    }
    const std::string identity = between(service_->handle(requestWith(first)).answer, "client_guid=\"", "\"");
    service_->handle(requestWith(second, "<ServerAnswer client_guid=\"" + identity + "\"/>"));
    // Asks for more than the twenty entries sent, so that a result of ten comes from trimming and
    // not from this limit.
    const auto top = store_->top(0, 100);
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top.front().record.score, 105);
    EXPECT_EQ(top.back().record.score, 60);
}

// A client's entries beyond its best ten are not kept, so they are not reported as registered:
// the game keeps them unregistered instead of showing a place they do not hold.
TEST_P(SyncServiceTest, OnlyStoredRecordsAreReportedWithTheirPlace) {
    // Scores 100 to 1000 fill the client's ten places, so anything it sends later has to push one
    // out.
    std::vector<std::pair<std::int32_t, std::string>> ten;
    for (int i = 1; i <= 10; ++i) {
        ten.push_back({i * 100, "a" + std::to_string(i)});
    }
    const std::string identity = between(service_->handle(requestWith(ten)).answer, "client_guid=\"", "\"");
    // Another client's 2000 takes first place, which makes the expected place of 1500 the second.
    service_->handle(requestWith({{2000, "Bob"}}));
    // Of the two new records, 1500 pushes out 100 and is reported, while 5 is below all ten and is
    // left out of the answer.
    const std::string answer = service_
                                   ->handle(requestWith({{5, "late"}, {1500, "best"}},
                                                        "<ServerAnswer client_guid=\"" + identity + "\"/>"))
                                   .answer;
    EXPECT_EQ(
        between(answer, "<RegistrationInfo>\r\n", "</RegistrationInfo>"),
        "<Record your=\"FALSE\" guid=\"2\" score=\"1500\" mode=\"0\" name=\"best\" email=\"\" country=\"\" "
        "extended_info=\"\"/>\r\n");
}

// Bytes from 160 up are the game's Latin-1 letters and signs: stored and handed back unchanged on
// every store.
TEST_P(SyncServiceTest, EightBitNamesAreKeptAsSent) {
    // Includes 0xA0, the lowest byte accepted above the C1 controls, and 0xFF, the highest there
    // is.
    const std::string name = "J\xf6rg \xe9\xff\xa0\xa1";
    const std::string answer = service_->handle(requestWith({{700, name}})).answer;
    EXPECT_NE(answer.find("<Record your=\"TRUE\" guid=\"1\" score=\"700\" mode=\"0\" name=\"" + name + "\""),
              std::string::npos)
        << answer;
}

// One address gets a bounded number of new identities an hour; known clients are always served.
TEST_P(SyncServiceTest, NewIdentitiesPerAddressAreLimited) {
    // A second service on the same store with a limit of two, so that the third new identity is
    // already refused.
    SyncService limited(*store_, 2);
    const std::string first = limited.handle(requestWith({{500, "Ann"}}), "192.0.2.7").answer;
    const std::string identity = between(first, "client_guid=\"", "\"");
    EXPECT_EQ(identity.size(), 32u);
    // Uses up the second and last identity for this address; a client without records counts as
    // well.
    EXPECT_EQ(between(limited.handle(requestWith({}), "192.0.2.7").answer, "client_guid=\"", "\"").size(),
              32u);
    // The refusal comes as an error answer without an identity.
    EXPECT_EQ(limited.handle(requestWith({{600, "Eve"}}), "192.0.2.7").answer,
              errorAnswer("TOO MANY NEW CLIENTS"));
    EXPECT_EQ(limited
                  .handle(requestWith({}, "<ServerAnswer client_guid=\"0123456789abcdef0123456789abcdef\"/>"),
                          "192.0.2.7")
                  .answer,
              errorAnswer("TOO MANY NEW CLIENTS"))
        << "an identity the store does not know is a new one";
    // The address has used up its quota, but this identity is in the store, so the request does
    // not count as a new client.
    const std::string known =
        limited
            .handle(requestWith({{500, "Ann"}}, "<ServerAnswer client_guid=\"" + identity + "\"/>"),
                    "192.0.2.7")
            .answer;
    EXPECT_EQ(between(known, "client_guid=\"", "\""), identity);
    // Another address has a quota of its own.
    EXPECT_EQ(between(limited.handle(requestWith({}), "198.51.100.1").answer, "client_guid=\"", "\"").size(),
              32u);
    // The refused request must not have stored its record either.
    for (const auto& entry : store_->top(0, 10)) {
        EXPECT_NE(entry.record.name, "Eve");
    }
}
