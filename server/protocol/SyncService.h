#pragma once
#include "hiscores/HiScoreProtocol.h"
#include "protocol/NewClientLimiter.h"
#include "protocol/TopListCache.h"
#include "store/HiScoreStore.h"
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class SyncRequest;

// The protocol: what the server does with one synchronisation request. Checks it as the game
// would check its own tables, registers the client and its entries, and answers in the game's XML
// dialect. A refused request changes nothing and gets an "Error" answer. It knows nothing of
// HTTP but the form the game posts; the HTTP side (RequestHandler) hands it each post to the
// exchange's path. Safe to call from several threads at once: checking the request and writing
// the answer need no lock, and the store takes its own.
class SyncService {
public:
    static constexpr auto productId = static_cast<std::int32_t>(hiscoreprotocol::productId);
    static constexpr auto numModes = static_cast<std::int32_t>(hiscoreprotocol::numModes);
    static constexpr auto maxLength = static_cast<std::int32_t>(hiscoreprotocol::maxLength);

    // What came of a request: its tables exchanged, the request refused (it changed nothing), or
    // the store failed (the player is answered "SERVER ERROR").
    enum class Result { exchanged, refused, failed };

    struct Outcome {
        std::string answer;
        // One line for the log: what was done, without personal data.
        std::string summary;
        Result result = Result::exchanged;
    };

    // newClientsPerHour: new identities one address may get in an hour; 0 for no limit.
    SyncService(HiScoreStore& store, std::size_t newClientsPerHour);
    // A post's form as the client sent it (its Content-Type and body): the request document is
    // its field "text", and a form without one is refused ("NO DATA").
    Outcome handleForm(std::string_view contentType, std::string_view body, const std::string& clientAddress);
    // The request document from the client at that address (the address only counts new identities).
    Outcome handle(const std::string& requestText, const std::string& clientAddress);
    // Requests answered without an "Error" since the start.
    std::uint64_t exchanges() const { return exchanges_; }

private:
    static Outcome refusal(const std::string& message);
    Outcome registerAndAnswer(const SyncRequest& request, const std::string& clientAddress);

    HiScoreStore& store_;
    TopListCache top_;
    NewClientLimiter newClients_;
    std::atomic<std::uint64_t> exchanges_{0};
};
