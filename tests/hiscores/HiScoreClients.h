#pragma once
#include "hiscores/HiScoreFolder.h"
#include "hiscores/HiScoreServerSettings.h"
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

// Two of the game's hiscore clients ("a" and "b") on a real HTTP client and clock, against a
// server on loopback: each client's files in a folder of its own.
template <typename Http, typename Clock> class HiScoreClients : public HiScoreFolder {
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
    void use(const std::string& client) {
        clientFiles_.fill(std::make_unique<FileSystem>()).addSearchDirectory("./" + client + "/");
    }

    std::unique_ptr<HiScoreSync> client(const std::string& folder, int port) {
        use(folder);
        HiScoreServerSettings server;
        server.host = "127.0.0.1";
        server.port = static_cast<std::uint16_t>(port);
        auto sync = std::make_unique<HiScoreSync>(http_, clock_, server);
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

    Http http_;
    Clock clock_;

private:
    // Over the services' own file system while a client's is in use.
    ServiceSlot<FileSystem> clientFiles_;
};
