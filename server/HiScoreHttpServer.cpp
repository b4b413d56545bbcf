#include "HiScoreHttpServer.h"
#include <chrono>
#include <ctime>
#include <httplib.h>
#include <iostream>
#include <mutex>

namespace {

// Request text as a log may show it: a line end in a decoded path would let a client write lines
// of its own, so control characters, bytes from 0x7f up and the backslash become "\xNN".
std::string escaped(const std::string& text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            constexpr char digits[] = "0123456789abcdef";
            result += {'\\', 'x', digits[byte >> 4], digits[byte & 0xf]};
        } else {
            result += c;
        }
    }
    return result;
}

void logLine(const httplib::Request& request, int status, const std::string& summary) {
    static std::mutex lock;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::lock_guard guard(lock);
    std::cout << stamp << ' ' << request.remote_addr << ' ' << escaped(request.method) << ' '
              << escaped(request.path) << ' ' << status << ' ' << summary << std::endl;
}

} // namespace

HiScoreHttpServer::HiScoreHttpServer(SyncService& service, std::size_t maxRequestBytes)
    : http_(std::make_unique<httplib::Server>()), service_(service) {
    http_->set_payload_max_length(maxRequestBytes);
    http_->set_read_timeout(std::chrono::seconds(10));
    http_->set_write_timeout(std::chrono::seconds(10));
    http_->set_keep_alive_max_count(1);
    http_->Post("/hiscore/hs_sync.php", [this](const httplib::Request& request, httplib::Response& response) {
        const SyncService::Outcome outcome = request.has_file("text")
                                                 ? service_.handle(request.get_file_value("text").content)
                                                 : SyncService::refusal("NO DATA");
        response.set_content(outcome.answer, "text/xml");
        logLine(request, response.status < 0 ? 200 : response.status, outcome.summary);
    });
    http_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        if (request.path != "/hiscore/hs_sync.php" || request.method != "POST") {
            logLine(request, response.status, "not served");
        } else if (response.status >= 400) {
            logLine(request, response.status, "rejected by the HTTP layer");
        }
    });
}

HiScoreHttpServer::~HiScoreHttpServer() = default;

int HiScoreHttpServer::bind(const std::string& address, int port) {
    if (port == 0) {
        return http_->bind_to_any_port(address.c_str());
    }
    return http_->bind_to_port(address.c_str(), port) ? port : -1;
}

bool HiScoreHttpServer::serve() {
    return http_->listen_after_bind();
}

void HiScoreHttpServer::stop() {
    http_->stop();
}
