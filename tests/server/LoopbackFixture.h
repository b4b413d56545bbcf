#pragma once
#include "ServerProcess.h"
#include "StoreDatabase.h"
#include "hiscores/HiScoreClients.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/posix/SteadyClock.h"
#include "support/RawServer.h"
#include <string>

// The game's client with its real HTTP client, against the real server binary or a raw socket.
class LoopbackTest : public HiScoreClients<CurlHttpClient, SteadyClock> {
protected:
    std::string databasePath() const { return (folder_ / "hiscores.sqlite").string(); }

    // A post of the given client's request text to the server on the port.
    static HttpPost postTo(int port, const HiScoreSync& player, const std::string& text) {
        HttpPost post = player.makeRequest(HiScoreSync::makeBoundary(1), text);
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(port);
        return post;
    }
};

// The same, for tests that run against each store.
class StoreLoopbackTest : public LoopbackTest, public testing::WithParamInterface<StoreKind> {
protected:
    std::string database(const std::string& name = "hiscores") const {
        return newDatabase(GetParam(), folder_, name);
    }
};
