#pragma once
#include <string_view>

class Stream;

// Writes XML text straight onto a stream it does not own. Nothing is escaped: a value holding
// a double quote could not be read back, and the game's values never hold one.
class XmlWriter {
public:
    explicit XmlWriter(Stream& stream) : stream_(stream) {}

    // Raw text, for enclosing elements, end tags and line breaks.
    void text(std::string_view text);
    // "<name"
    void beginElement(std::string_view name);
    // ` name="value"`
    void attribute(std::string_view name, std::string_view value);
    // "/>" and a line break, so consecutive elements always meet the reader's whitespace rule.
    void endEmptyElement();
    // Closes the stream (a file writer flushes and closes its file).
    void close();

private:
    Stream& stream_;
};
