/*
 * Finds one named field in a multipart/form-data body by searching for the boundary text. The
 * constructor builds the delimiter from the Content-Type value and leaves it empty for a type or
 * boundary it does not accept, which makes every lookup give none. A lookup walks the parts from
 * front to back, reads the name from each part's headers and copies the content of the match. The
 * body is held as a view, so its characters must outlive the form object.
 */
#include "protocol/MultipartForm.h"
#include <algorithm>
#include <cctype>

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The value of a "key=value" parameter in a header such as "form-data; name=\"text\"".
std::optional<std::string_view> parameter(std::string_view header, std::string_view key) {
    std::size_t at = header.find(';');
    while (at != std::string_view::npos) {
        const std::size_t next = header.find(';', at + 1);
        const std::string_view item =
            trimmed(header.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        const std::size_t equals = item.find('=');
        if (equals != std::string_view::npos && equalIgnoringCase(trimmed(item.substr(0, equals)), key)) {
            std::string_view value = trimmed(item.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
        at = next;
    }
    return std::nullopt;
}

// The Content-Disposition header among a part's header lines.
std::string_view disposition(std::string_view headers) {
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find("\r\n", start);
        // A last line without a line break runs to the end of the headers; start then moves past
        // their size and the loop ends.
        end = end == std::string_view::npos ? headers.size() : end;
        const std::string_view line = headers.substr(start, end - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            equalIgnoringCase(trimmed(line.substr(0, colon)), "Content-Disposition")) {
            return trimmed(line.substr(colon + 1));
        }
        start = end + 2;
    }
    return {};
}

} // namespace

MultipartForm::MultipartForm(std::string_view contentType, std::string_view body) : body_(body) {
    const std::size_t semicolon = contentType.find(';');
    if (!equalIgnoringCase(trimmed(contentType.substr(0, semicolon)), "multipart/form-data")) {
        return;
    }
    const auto boundary = parameter(contentType, "boundary");
    if (boundary && !boundary->empty() && boundary->size() <= 200) {
        delimiter_ = "--" + std::string(*boundary);
    }
}

std::optional<std::string> MultipartForm::field(std::string_view name) const {
    if (delimiter_.empty()) {
        return std::nullopt;
    }
    // Every part starts after a delimiter line and ends at a line break followed by the next one.
    const std::string separator = "\r\n" + delimiter_;
    // The first delimiter may open the body with no line break before it; otherwise anything ahead
    // of the first separator is skipped.
    std::size_t at = body_.starts_with(delimiter_) ? 0 : body_.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    at += body_.starts_with(delimiter_) && at == 0 ? delimiter_.size() : separator.size();
    // A line break right after the delimiter opens a part. The closing delimiter has "--" there
    // instead, which ends the walk. With boundary "X" the separator is five characters, so content
    // ending at 54 puts the next check at 59.
    while (at + 2 <= body_.size() && body_.substr(at, 2) == "\r\n") {
        const std::size_t headersEnd = body_.find("\r\n\r\n", at + 2);
        if (headersEnd == std::string_view::npos) {
            return std::nullopt;
        }
        const std::size_t contentStart = headersEnd + 4;
        const std::size_t contentEnd = body_.find(separator, contentStart);
        // A part with no delimiter behind it was cut off, so it is not returned even if its name
        // would match.
        if (contentEnd == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view headers = body_.substr(at + 2, headersEnd - at - 2);
        const auto fieldName = parameter(disposition(headers), "name");
        if (fieldName && *fieldName == name) {
            return std::string(body_.substr(contentStart, contentEnd - contentStart));
        }
        at = contentEnd + separator.size();
    }
    return std::nullopt;
}
