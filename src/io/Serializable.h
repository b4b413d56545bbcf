#pragma once
#include <cstddef>
#include <string>

class XmlReader;
class XmlWriter;

// The root of every object read from or written to XML. The reader hands each attribute and
// each child element of the element being read to the object on top of its stack.
class Serializable {
public:
    virtual ~Serializable() = default;
    // Default: ignore.
    virtual void setAttribute(const std::string& name, const std::string& value);
    // Called for each start tag. An override reads the element into a child (or itself) with
    // reader.readElement, skips it by calling this base version, or returns without reading,
    // which makes the element transparent: its attributes land on this object. The reader
    // ignores the result.
    virtual int readChild(XmlReader& reader, const std::string& name);
    // Never called by the reader.
    virtual void setText(const char* text, std::size_t length);
    // Default: write nothing.
    virtual void write(XmlWriter& writer);
    // Nothing calls it.
    virtual void hook(void* argument);
};
