#pragma once
#include "io/MemoryStream.h"
#include "io/Serializable.h"
#include "io/XmlReader.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

// What an Element does with a child element of a given name.
enum class Action { Read, Self, Skip, Pass };

// A configurable object that keeps every attribute and every child it reads, and prints itself
// as name[attributes]{children} for compact comparisons. Unlisted names are read into children.
class Element : public Serializable {
public:
    explicit Element(std::map<std::string, Action> rules = {}, std::string name = "")
        : rules_(std::move(rules)), name_(std::move(name)) {}

    void setAttribute(const std::string& name, const std::string& value) override {
        attributes_.push_back(name + "=" + value);
    }

    int readChild(XmlReader& reader, const std::string& name) override {
        const auto rule = rules_.find(name);
        switch (rule == rules_.end() ? Action::Read : rule->second) {
        case Action::Self:
            return reader.readElement(*this);
        case Action::Skip:
            return Serializable::readChild(reader, name);
        case Action::Pass:
            return 0;
        case Action::Read:
            break;
        }
        children_.push_back(std::make_unique<Element>(rules_, name));
        return reader.readElement(*children_.back());
    }

    std::string tree() const {
        std::string text = name_;
        if (!attributes_.empty()) {
            text += "[" + join(attributes_, ",") + "]";
        }
        if (!children_.empty()) {
            std::vector<std::string> parts;
            for (const auto& child : children_) {
                parts.push_back(child->tree());
            }
            text += "{" + join(parts, " ") + "}";
        }
        return text;
    }

    const std::vector<std::string>& attributes() const { return attributes_; }

private:
    static std::string join(const std::vector<std::string>& parts, const std::string& separator) {
        std::string text;
        for (const auto& part : parts) {
            text += (text.empty() ? "" : separator) + part;
        }
        return text;
    }

    std::map<std::string, Action> rules_;
    std::string name_;
    std::vector<std::string> attributes_;
    std::vector<std::unique_ptr<Element>> children_;
};

// A memory stream that counts the characters taken from it.
class CountingStream : public MemoryStream {
public:
    explicit CountingStream(std::string& text) : MemoryStream(text) {}
    Stream& get(char& c) override {
        ++taken;
        return MemoryStream::get(c);
    }
    int taken = 0;
};
