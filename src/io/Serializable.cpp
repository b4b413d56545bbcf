#include "io/Serializable.h"
#include "io/XmlReader.h"

void Serializable::setAttribute(const std::string&, const std::string&) {}

// Reads the element into a throwaway object, which drops its attributes and skips its own
// children the same way, so the whole subtree is consumed.
int Serializable::readChild(XmlReader& reader, const std::string&) {
    Serializable skipped;
    return reader.readElement(skipped) ? 1 : 0;
}

void Serializable::setText(const char*, std::size_t) {}
void Serializable::write(XmlWriter&) {}
void Serializable::hook(void*) {}
