#pragma once
#include "platform/HttpClient.h"
#include <string>

// The HTTP client over libcurl's multi interface, on the calling thread. A stop request wakes
// its wait at once (curl_multi_wakeup), even while the server is silent.
class CurlHttpClient : public HttpClient {
public:
    // Certificates are checked against the system's authorities, or only against those in the
    // PEM file when one is given (a private server's own authority).
    explicit CurlHttpClient(std::string authorityFile = {});
    // Posts the request through the system's proxy settings; see HttpClient.
    HttpAnswer post(const HttpPost& request, std::stop_token stop) override;

private:
    std::string authorityFile_;
};
