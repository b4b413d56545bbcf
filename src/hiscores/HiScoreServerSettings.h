#pragma once
#include "hiscores/HiScoreProtocol.h"
#include "io/Serializable.h"
#include <cstdint>
#include <string>

// Where the hiscore server is: "HiScoreSync.xml", root "HiScoreSync", keys "server.host" (text),
// "server.port" (integer), "server.path" (the absolute path posted to; a value that is no such
// path keeps the protocol's) and "server.https" (optional, off by default: on, the exchange goes
// over TLS with the server's certificate checked, and the port without a setting is 443). Without
// the file there is no host and the port is 80.
class HiScoreServerSettings : public Serializable {
public:
    static HiScoreServerSettings load();

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    std::string host;
    std::uint16_t port = 80;
    std::string path = hiscoreprotocol::requestPath;
    bool https = false;

private:
    bool portSet_ = false;
};
