#pragma once
#include "ServerProcess.h"
#include "StoreDatabase.h"
#include "hiscores/HiScoreFolder.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/posix/SteadyClock.h"
#include "support/RawServer.h"
#include <chrono>
#include <thread>

// The game's client with its real HTTP client, against the real server binary or a raw socket.
class LoopbackTest : public HiScoreFolder {
protected:
    void SetUp() override {
        HiScoreFolder::SetUp();
        for (const char* client : {"a", "b"}) {
            std::filesystem::create_directories(client);
            writeFile(std::string(client) + "/hiscore.xml", "");
            writeFile(std::string(client) + "/hiscore_global.xml", "");
        }
    }

    // The files of one client are in their own folder; the file system looks there only.
    static void use(const std::string& client) {
        FileSystem::destroy();
        FileSystem::instance().addSearchDirectory("./" + client + "/");
    }

    std::unique_ptr<HiScoreSync> client(const std::string& folder, int port) {
        use(folder);
        HiScoreServerSettings server;
        server.host = "127.0.0.1";
        server.port = static_cast<std::uint16_t>(port);
        auto sync = std::make_unique<HiScoreSync>(curl_, steady_, server);
        sync->loadLocal("hiscore.xml");
        sync->loadGlobal("hiscore_global.xml");
        return sync;
    }

    // Starts the exchange and waits for the worker; false when it took too long.
    static bool finish(HiScoreSync& sync) {
        sync.startSync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sync.syncRunning() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !sync.syncRunning();
    }

    void synchronise(const std::string& folder, HiScoreSync& sync) {
        ASSERT_TRUE(finish(sync));
        EXPECT_EQ(sync.status(), "SYNCHRONIZATION COMPLETE.");
        use(folder);
        sync.applyAnswer();
    }

    std::string databasePath() const { return (folder_ / "hiscores.sqlite").string(); }

    // A post of the given client's request text to the server on the port.
    static HttpPost postTo(int port, const HiScoreSync& player, const std::string& text) {
        HttpPost post = player.makeRequest(HiScoreSync::makeBoundary(1), text);
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(port);
        return post;
    }

    CurlHttpClient curl_;
    SteadyClock steady_;
};

// The same, for tests that run against each store.
class StoreLoopbackTest : public LoopbackTest, public testing::WithParamInterface<StoreKind> {
protected:
    std::string database(const std::string& name = "hiscores") const {
        return newDatabase(GetParam(), folder_, name);
    }
};
