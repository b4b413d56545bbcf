#pragma once
#include "platform/HttpClient.h"

// The HTTP client over libcurl. Runs the transfer on the calling thread in steps of at most
// 50 ms, so a stop request ends it within that time even while the server is silent.
class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    // Posts the request through the system's proxy settings; see HttpClient.
    HttpAnswer post(const HttpPost& request, const std::function<bool()>& stopRequested) override;
};
