#pragma once
#include "http/HttpSettings.h"
#include "http/RequestLog.h"
#include "http/RequestReader.h"
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <string>
#include <utility>
#include <vector>

class SyncService;

// The server's answer to a whole request, made from the request and its client's address alone:
// the function between the connections, which read requests and write answers, and the protocol,
// which only this calls. A post to the exchange's path goes to SyncService with its form; a
// browser's preflight of such a post from an allowed origin is answered 204; anything else is
// not served (404). No socket is needed to drive it.
class RequestHandler {
public:
    using Request = RequestReader::Request;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;
    using Fields = std::vector<std::pair<boost::beast::http::field, std::string>>;

    struct Answer {
        Response response;
        // One line for the log: what was done, without personal data, and how much it matters:
        // an error when the store failed, a warning for a request refused or not served.
        std::string summary;
        RequestLog::Priority priority = RequestLog::Priority::info;
    };

    RequestHandler(SyncService& service, const HttpSettings& settings);

    // Whether the request is an exchange, whose answer waits for the store: the connection hands
    // those to its workers, so that no thread that moves bytes waits.
    static bool isExchange(const Request& request);
    // Safe from several threads at once.
    Answer handle(const Request& request, const std::string& clientAddress);
    // An answer with the given fields and those every answer carries, logged as a warning when
    // its status is an error's. The request's header, once it has come (else null), names the
    // origin that may read it. The connection makes its own answers (a request too large or
    // malformed, a connection over a cap) here too.
    Answer answer(boost::beast::http::status status, std::string body, std::string summary,
                  const Request* request, const Fields& fields = {}) const;

private:
    // The request's Origin when the settings let that page read the answers; empty otherwise.
    // The header is enough.
    std::string allowedOrigin(const Request& request) const;

    SyncService& service_;
    const HttpSettings& settings_;
};
