#pragma once
#include "HiScoreStore.h"
#include <mutex>
#include <string>

class SyncRequest;

// What the server does with one synchronisation request: checks it as the game would check its
// own tables, registers the client and its entries, and answers in the game's XML dialect.
// A refused request changes nothing and gets an "Error" answer.
class SyncService {
public:
    static constexpr std::int32_t productId = 2;
    static constexpr std::int32_t numModes = 3;
    static constexpr std::int32_t maxLength = 10;

    struct Outcome {
        std::string answer;
        // One line for the log: what was done, without personal data.
        std::string summary;
    };

    explicit SyncService(HiScoreStore& store) : store_(store) {}
    // Safe to call from several threads at once; requests are served one after the other.
    Outcome handle(const std::string& requestText);
    static Outcome refusal(const std::string& message);

private:
    Outcome registerAndAnswer(const SyncRequest& request);
    std::string identityFor(const std::string& sent);

    HiScoreStore& store_;
    std::mutex lock_;
};
