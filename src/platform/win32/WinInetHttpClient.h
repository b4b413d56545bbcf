#pragma once
#include "platform/HttpClient.h"

// The HTTP client over WinINet, the system's own, with its proxy settings. Each post runs its
// blocking WinINet calls on a worker thread of its own while the caller waits for the answer, a
// stop or the whole transfer's deadline: whichever comes first ends the call at once. A stop
// also closes the exchange's handles, which makes WinINet give up the connection; the worker
// then ends by itself.
class WinInetHttpClient : public HttpClient {
public:
    HttpAnswer post(const HttpPost& request, std::stop_token stop) override;
};
