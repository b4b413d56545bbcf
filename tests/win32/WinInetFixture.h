#pragma once
#include "hiscores/HiScoreClients.h"
#include "platform/win32/CounterClock.h"
#include "platform/win32/WinInetHttpClient.h"

// The game's hiscore client on WinINet, against a raw loopback server or the real hiscore
// server.
class WinInetTest : public HiScoreClients<WinInetHttpClient, CounterClock> {
protected:
    static HttpPost rawPost(int port) {
        HttpPost post;
        post.host = "127.0.0.1";
        post.port = static_cast<std::uint16_t>(port);
        post.path = "/hiscore/hs_sync.php";
        post.body = "--x--\r\n\r\n";
        return post;
    }
};
