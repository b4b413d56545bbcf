#pragma once
#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// The limits the HTTP side serves under.
struct HttpSettings {
    // Everything after the header: the body with its chunk framing and extensions, and trailers.
    std::size_t maxRequestBytes = 65536;
    std::size_t maxHeaderBytes = 8192;
    // Headers and body must have arrived within this time of the connection's start, at whatever
    // pace; the answer then has as long again to be taken.
    std::chrono::milliseconds requestTimeout{10000};
    // Threads that check requests and wait for the store, apart from the threads that move bytes.
    std::size_t workers = 8;
    // Open connections in total, and those of one address (ClientAddress::group) still waiting for
    // their answers; as many again may be held to be refused (ConnectionLimiter).
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerAddress = 32;
    // What a client refused over a cap is told to wait ("Retry-After") before it tries again.
    std::chrono::seconds retryAfter{2};
    // Proxies whose "X-Forwarded-For" names the client: logged and limited by that address.
    std::vector<boost::asio::ip::address> trustedProxies;
    // The origin ("http://host:port", or "*" for any) of a web page whose scripts may exchange
    // with the server: its browser's cross-origin preflight is answered, and the answers to it
    // say it may read them. Empty: no page of another origin may.
    std::string allowedOrigin;
};
