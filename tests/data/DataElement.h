#pragma once
#include "io/Serializable.h"
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A generic element tree filled through the game's XmlReader: every attribute and child kept in
// file order, so a test can walk what a screen file or layout holds.
class DataElement : public Serializable {
public:
    DataElement() = default;
    explicit DataElement(std::string name) : name_(std::move(name)) {}

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    const std::string& name() const { return name_; }
    const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }
    const std::vector<std::unique_ptr<DataElement>>& children() const { return children_; }
    // The value of the first attribute with this name, or empty.
    std::string attribute(const std::string& name) const;
    bool has(const std::string& name) const;

private:
    std::string name_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<std::unique_ptr<DataElement>> children_;
};

// Reads a file by bare name through the FileSystem; the root element, or none when it did not
// open or did not parse.
std::unique_ptr<DataElement> loadDocument(const std::string& fileName);
