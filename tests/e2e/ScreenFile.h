/*
 * Loads a screen file through XmlReader and keeps the root element's attributes as text by name,
 * converting them to numbers, rectangles or points when asked. Loading happens in the constructor;
 * check loaded() before relying on the values.
 */
#pragma once
#include "base/Point.h"
#include "base/Rect.h"
#include "io/Serializable.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>

// The attributes of a screen file's root element, read through the game's own reader, so a
// whole-game test can place its checks where the game draws.
class ScreenFile : public Serializable {
public:
    // Loading stands in the body because it fills values_ and uses depth_, which are declared
    // after loaded_ and would not be initialised yet in an initialiser list.
    explicit ScreenFile(const std::string& fileName) { loaded_ = XmlReader::load(fileName, *this); }

    void setAttribute(const std::string& name, const std::string& value) override { values_[name] = value; }
    // At depth 0 the element is read into this object; elements met inside it arrive at depth 1
    // and go to the base class.
    int readChild(XmlReader& reader, const std::string& name) override {
        if (depth_ > 0) {
            return Serializable::readChild(reader, name);
        }
        ++depth_;
        const int read = reader.readElement(*this);
        --depth_;
        return read;
    }

    bool loaded() const { return loaded_; }
    std::string text(const std::string& key) const {
        const auto found = values_.find(key);
        return found == values_.end() ? std::string() : found->second;
    }
    std::int32_t number(const std::string& key) const { return values::toInt(text(key)); }
    // A missing or malformed value fails the test but still returns a Rect.
    Rect rect(const std::string& key) const {
        Rect rect;
        EXPECT_TRUE(values::toRect(text(key), rect)) << key;
        return rect;
    }
    Point point(const std::string& key) const {
        Point point;
        EXPECT_TRUE(values::toPoint(text(key), point)) << key;
        return point;
    }

private:
    bool loaded_ = false;
    int depth_ = 0;
    std::map<std::string, std::string> values_;
};
