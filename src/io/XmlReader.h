#pragma once
#include "io/Serializable.h"
#include "io/XmlTokenizer.h"
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Stream;

// A streaming reader of the XML subset (elements and attributes only) that hands every attribute
// and every child element straight to the object being filled. Anything outside the subset puts
// the reader in its error state, which it never leaves. The reader does not own its stream and
// never reads beyond the character after the one that completed the current element.
class XmlReader : public XmlTokenizer {
public:
    // Elements nested deeper than this put the reader in its error state.
    static constexpr int maxDepth = 256;

    explicit XmlReader(Stream& stream);
    ~XmlReader() override;

    // Reads until the element that target stands for is complete, or to the end of the stream.
    // False if an error occurred in this or any earlier read of this reader.
    bool readElement(Serializable& target);

    // Opens fileName in mode "read" through the FileSystem and reads it into target. False when
    // no file opened (target keeps its defaults) or the read failed.
    static bool load(std::string_view fileName, Serializable& target);
    // Reads XML held in memory into target.
    static bool loadText(std::string& text, Serializable& target);

private:
    class ParseState;
    class ContentState;
    class TagState;
    class AttributeState;
    class EndTagState;
    enum StateIndex { Content, Tag, Attribute, EndTag };

    void onName(const std::string& text) override;
    void onString(const std::string& text) override;
    void onOpen() override;
    void onClose() override;
    void onEndOpen() override;
    void onEmptyClose() override;
    void onEquals() override;

    void goTo(StateIndex index);
    Serializable& top();
    void fail();
    void finishElement();

    Stream& stream_;
    std::array<std::unique_ptr<ParseState>, 4> states_;
    ParseState* current_;
    bool done_ = false;
    bool error_ = false;
    int depth_ = 0;
    // Receives events when no read is active; never popped.
    Serializable bottom_;
    // The back is the object being filled.
    std::vector<Serializable*> objects_;
};
