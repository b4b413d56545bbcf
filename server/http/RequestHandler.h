#pragma once
#include "http/HttpSettings.h"
#include "http/RequestReader.h"
#include "protocol/SyncService.h"
#include <string>

// What the server does with a whole request, decided from the request alone: a browser's
// preflight of a cross-origin exchange, an exchange (the request document in its form's "text"
// field, for SyncService), an exchange without a document (refused at once), or anything else,
// which is not served.
class RequestHandler {
public:
    using Request = RequestReader::Request;

    enum class Route { preflight, notServed, refused, exchange };

    struct Decision {
        Route route = Route::notServed;
        // Route::exchange: the request document.
        std::string text;
        // Route::refused: the answer.
        SyncService::Outcome refusal;
    };

    static Decision route(const Request& request, const HttpSettings& settings);
    // The request's Origin when the settings let that page read the answers; empty otherwise.
    // The header is enough.
    static std::string allowedOrigin(const Request& request, const HttpSettings& settings);
};
