#include "http/RequestHandler.h"
#include "hiscores/HiScoreProtocol.h"
#include "http/RequestLog.h"
#include "protocol/MultipartForm.h"

namespace http = boost::beast::http;

RequestHandler::Decision RequestHandler::route(const Request& request, const HttpSettings& settings) {
    const bool syncPath = RequestLog::decodedPath(request.target()) == hiscoreprotocol::requestPath;
    if (request.method() == http::verb::options && syncPath) {
        return {allowedOrigin(request, settings).empty() ? Route::notServed : Route::preflight, {}, {}};
    }
    if (request.method() != http::verb::post || !syncPath) {
        return {Route::notServed, {}, {}};
    }
    const MultipartForm form(request[http::field::content_type], request.body());
    auto text = form.field("text");
    if (!text) {
        return {Route::refused, {}, SyncService::refusal("NO DATA")};
    }
    return {Route::exchange, std::move(*text), {}};
}

std::string RequestHandler::allowedOrigin(const Request& request, const HttpSettings& settings) {
    if (settings.allowedOrigin.empty()) {
        return {};
    }
    const auto origin = request.find(http::field::origin);
    if (origin == request.end() || origin->value().empty()) {
        return {};
    }
    const std::string value(origin->value());
    return settings.allowedOrigin == "*" || value == settings.allowedOrigin ? value : std::string();
}
