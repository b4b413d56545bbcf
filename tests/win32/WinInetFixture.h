#pragma once
#include "hiscores/HiScoreFolder.h"
#include "platform/win32/CounterClock.h"
#include "platform/win32/WinInetHttpClient.h"
#include <chrono>
#include <filesystem>
#include <thread>

// The game's hiscore client on WinINet, against a raw loopback server or the real hiscore
// server: each client's files in a folder of its own.
class WinInetTest : public HiScoreFolder {
protected:
    void SetUp() override {
        HiScoreFolder::SetUp();
        for (const char* client : {"a", "b"}) {
            std::filesystem::create_directories(client);
            writeFile(std::string(client) + "/hiscore.xml", "");
            writeFile(std::string(client) + "/hiscore_global.xml", "");
        }
    }

    static void use(const std::string& client) {
        FileSystem::destroy();
        FileSystem::instance().addSearchDirectory("./" + client + "/");
    }

    std::unique_ptr<HiScoreSync> client(const std::string& folder, int port) {
        use(folder);
        HiScoreServerSettings server;
        server.host = "127.0.0.1";
        server.port = static_cast<std::uint16_t>(port);
        auto sync = std::make_unique<HiScoreSync>(wininet_, counter_, server);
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

    static HttpPost rawPost(int port) {
        HttpPost post;
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(port);
        post.path = "/hiscore/hs_sync.php";
        post.body = "--x--\r\n\r\n";
        return post;
    }

    WinInetHttpClient wininet_;
    CounterClock counter_;
};
