/*
 * Feeds a client's bytes to an incremental parser and reports after each read whether the request
 * is complete, unfinished or to be refused. The caller reads into space, then passes the byte
 * count to received, which commits and parses them; ended is for when the client stops sending.
 * Three running counts, of bytes received, bytes parsed and header length, enforce the limits
 * across however many reads it takes.
 */
#include "http/RequestReader.h"
#include <algorithm>
#include <boost/beast/http/error.hpp>
#include <cstdint>
#include <stdexcept>

namespace http = boost::beast::http;

namespace {

// The most read from the client at a time.
constexpr std::size_t readSize = 16384;

} // namespace

RequestReader::RequestReader(const HttpSettings& settings) : settings_(settings) {
    parser_.body_limit(settings_.maxRequestBytes);
    parser_.header_limit(static_cast<std::uint32_t>(settings_.maxHeaderBytes));
}

boost::asio::mutable_buffer RequestReader::space() {
    return buffer_.prepare(std::min(room(), readSize));
}

RequestReader::Progress RequestReader::received(std::size_t bytes) {
    buffer_.commit(bytes);
    received_ += bytes;
    const Progress progress = parse();
    // A request that exactly fills its limit is complete and passes. One that still needs more
    // with no room left is refused here, as space would otherwise offer an empty buffer.
    return progress == Progress::needMore && room() == 0 ? Progress::tooLarge : progress;
}

RequestReader::Progress RequestReader::ended() const {
    return parser_.got_some() ? Progress::malformed : Progress::closed;
}

std::size_t RequestReader::room() const {
    // Until the header's length is known, its full limit is reserved. With the default limits, a
    // finished 300-byte header lowers the total from 73728 to 65836.
    const std::size_t header = parser_.is_header_done() ? headerBytes_ : settings_.maxHeaderBytes;
    const std::size_t limit = header + settings_.maxRequestBytes;
    // The total can drop below what one read already brought, so the comparison keeps the unsigned
    // subtraction from wrapping.
    return limit > received_ ? limit - received_ : 0;
}

bool RequestReader::overLimits() const {
    return parser_.is_header_done() &&
           (headerBytes_ > settings_.maxHeaderBytes || parsed_ - headerBytes_ > settings_.maxRequestBytes);
}

RequestReader::Progress RequestReader::parse() {
    boost::beast::error_code error;
    while (buffer_.size() > 0 && !parser_.is_done()) {
        std::size_t used = 0;
        try {
            used = parser_.put(buffer_.data(), error);
        } catch (const std::length_error&) {
            // A field longer than the library holds one (64 KiB), possible in the trailers when
            // the request limit is larger than that.
            return Progress::tooLarge;
        }
        buffer_.consume(used);
        parsed_ += used;
        // The parser returns from put once the header ends, even with body bytes waiting, so the
        // count at this moment is exactly the header's length. Zero means not yet known.
        if (headerBytes_ == 0 && parser_.is_header_done()) {
            headerBytes_ = parsed_;
        }
        // Checked before the parser's error, so a request over its limits is reported as too large
        // even if it is also unfinished or malformed.
        if (overLimits()) {
            return Progress::tooLarge;
        }
        // Nothing more to take from what is there: the rest is still on its way.
        if (error == http::error::need_more || (!error && used == 0)) {
            return Progress::needMore;
        }
        if (error) {
            const bool tooLarge = error == http::error::body_limit || error == http::error::header_limit;
            return tooLarge ? Progress::tooLarge : Progress::malformed;
        }
    }
    return parser_.is_done() ? Progress::complete : Progress::needMore;
}
