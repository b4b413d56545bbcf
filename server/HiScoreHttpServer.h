#pragma once
#include "SyncService.h"
#include <cstddef>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

// The HTTP side of the hiscore server: POST "/hiscore/hs_sync.php" with the multipart field
// "text". Serves clients concurrently, limits the request size and logs one line per request.
class HiScoreHttpServer {
public:
    HiScoreHttpServer(SyncService& service, std::size_t maxRequestBytes);
    ~HiScoreHttpServer();

    // Binds the address and port (0 picks a free one); the port bound, or -1.
    int bind(const std::string& address, int port);
    // Serves until stop(); false when serving failed.
    bool serve();
    // Safe from any thread.
    void stop();

private:
    std::unique_ptr<httplib::Server> http_;
    SyncService& service_;
};
