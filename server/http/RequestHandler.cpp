/*
 * Turns a parsed request into a response together with its log summary and priority. handle
 * chooses between an exchange passed to SyncService, a preflight and a 404, and each goes through
 * answer, which adds the common fields and whatever cross-origin fields allowedOrigin grants. The
 * service and the settings are held by reference, so both must outlive the handler.
 */
#include "http/RequestHandler.h"
#include "hiscores/HiScoreProtocol.h"
#include "http/RequestLog.h"
#include "protocol/SyncService.h"

namespace http = boost::beast::http;

namespace {

// The query is cut off and escapes are decoded once before comparing, so "/a%62?x=1" is compared
// as "/ab".
bool toTheExchangesPath(const RequestHandler::Request& request) {
    return RequestLog::decodedPath(request.target()) == hiscoreprotocol::requestPath;
}

RequestLog::Priority priorityOf(SyncService::Result result) {
    switch (result) {
    case SyncService::Result::failed:
        return RequestLog::Priority::error;
    case SyncService::Result::refused:
        return RequestLog::Priority::warning;
    case SyncService::Result::exchanged:
        break;
    }
    return RequestLog::Priority::info;
}

} // namespace

RequestHandler::RequestHandler(SyncService& service, const HttpSettings& settings)
    : service_(service), settings_(settings) {}

bool RequestHandler::isExchange(const Request& request) {
    return request.method() == http::verb::post && toTheExchangesPath(request);
}

RequestHandler::Answer RequestHandler::handle(const Request& request, const std::string& clientAddress) {
    if (isExchange(request)) {
        SyncService::Outcome outcome =
            service_.handleForm(request[http::field::content_type], request.body(), clientAddress);
        Answer made =
            answer(http::status::ok, std::move(outcome.answer), std::move(outcome.summary), &request);
        // A failed or refused exchange still goes out as 200, for which answer chose info, so the
        // priority is replaced from the result.
        made.priority = priorityOf(outcome.result);
        return made;
    }
    // A preflight without an allowed origin falls through to the 404 below, which then carries no
    // cross-origin fields.
    if (request.method() == http::verb::options && toTheExchangesPath(request) &&
        !allowedOrigin(request).empty()) {
        // The page posts a form with the game's own headers; the browser asks which it may send.
        return answer(
            http::status::no_content, {}, "preflight", &request,
            {{http::field::access_control_allow_methods, "POST"},
             {http::field::access_control_allow_headers, "Content-Type, Pragma, Accept, Accept-Language"},
             {http::field::access_control_max_age, "600"}});
    }
    return answer(http::status::not_found, {}, "not served", &request);
}

RequestHandler::Answer RequestHandler::answer(http::status status, std::string body, std::string summary,
                                              const Request* request, const Fields& fields) const {
    Answer made{{},
                std::move(summary),
                status >= http::status::bad_request ? RequestLog::Priority::warning
                                                    : RequestLog::Priority::info};
    Response& response = made.response;
    // The caller's fields go in first: set replaces a field of the same name, so the common ones
    // below win.
    for (const auto& [field, value] : fields) {
        response.set(field, value);
    }
    response.version(11);
    response.result(status);
    response.set(http::field::content_type, status == http::status::ok ? "text/xml" : "text/plain");
    response.set(http::field::connection, "close");
    if (const std::string origin = request ? allowedOrigin(*request) : std::string(); !origin.empty()) {
        response.set(http::field::access_control_allow_origin, origin);
        response.set(http::field::vary, "Origin");
    }
    response.body() = std::move(body);
    // Derives Content-Length from the body, so it must come after the body is assigned. It throws
    // if a 204 is given a body that is not empty.
    response.prepare_payload();
    return made;
}

std::string RequestHandler::allowedOrigin(const Request& request) const {
    if (settings_.allowedOrigin.empty()) {
        return {};
    }
    const auto origin = request.find(http::field::origin);
    if (origin == request.end() || origin->value().empty()) {
        return {};
    }
    const std::string value(origin->value());
    // The match is on exact text, port included: a setting ending in ":8000" does not admit a page
    // on ":8001". Under "*" the request's own origin is returned, not the star.
    return settings_.allowedOrigin == "*" || value == settings_.allowedOrigin ? value : std::string();
}
