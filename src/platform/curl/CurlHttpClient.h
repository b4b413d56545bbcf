#pragma once
#include "platform/HttpClient.h"

// The HTTP client over libcurl's multi interface, on the calling thread. A stop request wakes
// its wait at once (curl_multi_wakeup), even while the server is silent.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    // Posts the request through the system's proxy settings; see HttpClient.
    HttpAnswer post(const HttpPost& request, std::stop_token stop) override;
};
