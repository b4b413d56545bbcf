/*
 * Builds an element tree as XmlReader reports attributes and children, with readChild() handing
 * each new child back to the reader to be filled.
 */
#include "DataElement.h"
#include "io/XmlReader.h"

void DataElement::setAttribute(const std::string& name, const std::string& value) {
    attributes_.emplace_back(name, value);
}

int DataElement::readChild(XmlReader& reader, const std::string& name) {
    // Added before it is read, so a child that fails to parse stays in the list.
    children_.push_back(std::make_unique<DataElement>(name));
    return reader.readElement(*children_.back()) ? 1 : 0;
}

std::string DataElement::attribute(const std::string& name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

bool DataElement::has(const std::string& name) const {
    for (const auto& [key, value] : attributes_) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<DataElement> loadDocument(const std::string& fileName) {
    DataElement document;
    if (!XmlReader::load(fileName, document)) {
        return nullptr;
    }
    if (document.children().size() != 1) {
        return nullptr;
    }
    // The cast is legal because `document` itself is not const; the root outlives it by being
    // moved out.
    return std::move(const_cast<std::unique_ptr<DataElement>&>(document.children().front()));
}
