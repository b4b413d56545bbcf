#include "LoopbackFixture.h"
#include "TlsServer.h"
#include "hiscores/HiScoreServerSettings.h"
#include "io/XmlReader.h"

namespace {

const std::string answer =
    "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<ServerAnswer client_guid=\"T\"/>\r\n";

} // namespace

// "server.https" is off unless the file turns it on; on, the port without a setting is 443.
TEST_F(LoopbackTest, TheServerSettingsNameTls) {
    struct Case {
        std::string file;
        bool https;
        std::uint16_t port;
    };
    const std::vector<Case> cases = {
        {"<HiScoreSync server.host=\"h\" server.port=\"8080\"/>", false, 8080},
        {"<HiScoreSync server.host=\"h\"/>", false, 80},
        {"<HiScoreSync server.host=\"h\" server.https=\"TRUE\"/>", true, 443},
        {"<HiScoreSync server.host=\"h\" server.https=\"1\" server.port=\"8443\"/>", true, 8443},
        {"<HiScoreSync server.host=\"h\" server.https=\"FALSE\"/>", false, 80},
    };
    for (const Case& c : cases) {
        writeFile("config/HiScoreSync.xml", c.file);
        const HiScoreServerSettings settings = HiScoreServerSettings::load();
        EXPECT_EQ(settings.https, c.https) << c.file;
        EXPECT_EQ(settings.port, c.port) << c.file;
    }
}

// With "server.https" on, the exchange goes over TLS to a server whose certificate the client
// trusts, byte for byte as over plain HTTP; a certificate it does not trust, or one for another
// name, ends the exchange before any request is sent.
TEST_F(LoopbackTest, TheExchangeGoesOverTlsWithTheCertificateChecked) {
    struct Case {
        std::string names;
        bool trusted;
        bool https;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"IP:127.0.0.1,DNS:localhost", true, true, "SYNCHRONIZATION COMPLETE."},
        {"IP:127.0.0.1,DNS:localhost", false, true, "UNABLE TO CONNECT TO SERVER."},
        {"DNS:other.example", true, true, "UNABLE TO CONNECT TO SERVER."},
        {"IP:127.0.0.1,DNS:localhost", true, false, "CONNECTION TERMINATED BY REMOTE HOST."},
    };
    for (const Case& c : cases) {
        TlsServer tls(answer, c.names, "server.pem");
        // Not trusted: another certificate of the same shape is the only authority.
        const std::string authority = c.trusted ? "server.pem" : "other.pem";
        if (!c.trusted) {
            TlsServer other(answer, c.names, authority);
        }
        CurlHttpClient curl(authority);
        use("a");
        HiScoreServerSettings server;
        server.host = "127.0.0.1";
        server.port = static_cast<std::uint16_t>(tls.port());
        server.https = c.https;
        HiScoreSync ann(curl, clock_, server);
        ann.loadLocal("hiscore.xml");
        ann.insertLocal(0, record(300, 0, "Ann"));
        ASSERT_TRUE(finish(ann)) << c.names;
        EXPECT_EQ(ann.status(), c.status) << c.names << (c.trusted ? " trusted" : "");
        if (c.status == "SYNCHRONIZATION COMPLETE.") {
            const std::string request = tls.lastRequest();
            const auto split = request.find("\r\n\r\n");
            ASSERT_NE(split, std::string::npos);
            const std::string head = request.substr(0, split);
            const std::string key = "boundary=";
            const auto at = head.find(key) + key.size();
            const std::string boundary = head.substr(at, head.find("\r\n", at) - at);
            EXPECT_EQ(request.substr(split + 4), ann.makeRequest(boundary, ann.requestText()).body);
            use("a");
            ann.applyAnswer();
            EXPECT_EQ(ann.clientGuid(), "T");
        } else {
            EXPECT_EQ(tls.lastRequest(), "") << "nothing is sent to an unchecked server";
        }
    }
}
