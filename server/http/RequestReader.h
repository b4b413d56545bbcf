#pragma once
#include "http/HttpSettings.h"
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>

// One request read from a client's bytes as they arrive, within the limits: its header up to the
// header limit, everything after it (the body with its chunk framing and extensions, and the
// trailers) up to the request limit. Each read may take only what the request may still bring, so
// a request over its limits is refused once it reaches them, whatever pieces its bytes come in.
class RequestReader {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    enum class Progress {
        needMore,
        complete,
        // Answered 413.
        tooLarge,
        // Answered 400.
        malformed,
        // The client went before it sent a byte: there is nothing to answer.
        closed,
    };

    explicit RequestReader(const HttpSettings& settings);

    // Where the next read from the client goes: as many bytes as the request may still bring, at
    // most one read's worth. Never empty while the request needs more.
    boost::asio::mutable_buffer space();
    // The client's next bytes, written to the front of space().
    Progress received(std::size_t bytes);
    // The client ended its side of the connection.
    Progress ended() const;

    bool headerDone() const { return parser_.is_header_done(); }
    // The header once headerDone(), the whole request once complete.
    const Request& request() const { return parser_.get(); }
    // Bytes received after the end of a complete request.
    std::size_t unread() const { return buffer_.size(); }

private:
    // Feeds the parser what has arrived.
    Progress parse();
    std::size_t room() const;
    // Whether what the parser took is over the limits. The parser holds the start line and the
    // fields each to the header limit, and only the body's own bytes to the request limit: when
    // one read brings the header and more, it would take a request that is over them.
    bool overLimits() const;

    const HttpSettings& settings_;
    boost::beast::http::request_parser<boost::beast::http::string_body> parser_;
    boost::beast::flat_buffer buffer_;
    // Bytes of the request received, taken by the parser, and its header's length.
    std::size_t received_ = 0;
    std::size_t parsed_ = 0;
    std::size_t headerBytes_ = 0;
};
