// Reads arbitrary bytes into objects that accept every element: each child becomes a new child
// object of the same kind and every attribute is kept, so all of the input reaches the reader.
#include "io/MemoryStream.h"
#include "io/Serializable.h"
#include "io/XmlReader.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class AnyElement : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override {
        attributes_.emplace_back(name, value);
    }
    int readChild(XmlReader& reader, const std::string&) override {
        children_.push_back(std::make_unique<AnyElement>());
        return reader.readElement(*children_.back());
    }

private:
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<std::unique_ptr<AnyElement>> children_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    MemoryStream stream(text);
    XmlReader reader(stream);
    AnyElement root;
    reader.readElement(root);
    return 0;
}
