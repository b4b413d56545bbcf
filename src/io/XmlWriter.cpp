/*
 * Puts each piece on the stream as its call arrives and tracks no open element, so callers must
 * keep the order beginElement, attribute, endEmptyElement themselves.
 */
#include "io/XmlWriter.h"
#include "io/Stream.h"

void XmlWriter::text(std::string_view text) {
    stream_.write(text);
}

void XmlWriter::beginElement(std::string_view name) {
    stream_.put('<');
    stream_.write(name);
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
    stream_.put(' ');
    stream_.write(name);
    stream_.write("=\"");
    stream_.write(value);
    stream_.put('"');
}

void XmlWriter::endEmptyElement() {
    stream_.write("/>\r\n");
}

void XmlWriter::close() {
    stream_.close();
}
