/*
 * Turns token events into calls on the objects being filled. Each event goes to the current parse
 * state, which may change the state, pass a name or an attribute to the object on top of the
 * stack, or fail. Reading is recursive: the first name in a tag calls readChild from inside the
 * event, and that object may call readElement, which takes further characters from the same stream
 * before the outer event returns. Nested reads therefore share the states and both flags, and the
 * object stack tells them apart.
 */
#include "io/XmlReader.h"
#include "io/FileSystem.h"
#include "io/MemoryStream.h"

// Every token event a parse state does not accept is an error.
class XmlReader::ParseState {
public:
    explicit ParseState(XmlReader& reader) : reader_(reader) {}
    virtual ~ParseState() = default;
    virtual void enter() {}
    virtual void onName(const std::string&) { reader_.fail(); }
    virtual void onString(const std::string&) { reader_.fail(); }
    virtual void onOpen() { reader_.fail(); }
    virtual void onClose() { reader_.fail(); }
    virtual void onEndOpen() { reader_.fail(); }
    virtual void onEmptyClose() { reader_.fail(); }
    virtual void onEquals() { reader_.fail(); }

protected:
    XmlReader& reader_;
};

// Between elements: only a start tag or an end tag may begin.
class XmlReader::ContentState : public ParseState {
public:
    using ParseState::ParseState;
    void onOpen() override { reader_.goTo(Tag); }
    void onEndOpen() override { reader_.goTo(EndTag); }
};

// Inside a start tag: the element name, then attributes, then ">" or "/>".
class XmlReader::TagState : public ParseState {
public:
    using ParseState::ParseState;
    void enter() override {
        nameSeen_ = false;
        name_.clear();
    }
    void onName(const std::string& text) override {
        if (!nameSeen_) {
            // Set before readChild, because a nested read goes on in this same state: in <A
            // x="1"/> the name x must already count as an attribute.
            nameSeen_ = true;
            name_ = text;
            // text, not name_: reading nested elements re-enters this state and clears name_.
            reader_.top().readChild(reader_, text);
            return;
        }
        // goTo clears the attribute's fields, so the name can only be passed on after it.
        reader_.goTo(Attribute);
        reader_.current_->onName(text);
    }
    // The element stays open after ">": its children follow, and its end tag finishes it.
    void onClose() override { reader_.goTo(Content); }
    void onEmptyClose() override { reader_.finishElement(); }

private:
    bool nameSeen_ = false;
    std::string name_;
};

// One attribute: a name, "=", a quoted value.
class XmlReader::AttributeState : public ParseState {
public:
    using ParseState::ParseState;
    void enter() override {
        name_.clear();
        value_.clear();
        equalsExpected_ = true;
    }
    void onName(const std::string& text) override {
        // Rejects a second name before the value, as in a b="1", and an unquoted value, as in a=b.
        if (!name_.empty() || !equalsExpected_) {
            reader_.fail();
            return;
        }
        name_ = text;
    }
    void onEquals() override { equalsExpected_ = false; }
    void onString(const std::string& text) override {
        if (equalsExpected_) {
            reader_.fail();
            return;
        }
        value_ = text;
        // The back of the stack is the child only if readChild passed it to readElement.
        reader_.top().setAttribute(name_, value_);
        // Back to the tag without entering it: its element name stays seen.
        reader_.current_ = reader_.states_[Tag].get();
    }

private:
    std::string name_;
    std::string value_;
    bool equalsExpected_ = true;
};

// "</", an optional name that is kept but never compared, ">".
class XmlReader::EndTagState : public ParseState {
public:
    using ParseState::ParseState;
    void enter() override { name_.clear(); }
    void onName(const std::string& text) override { name_ = text; }
    void onClose() override { reader_.finishElement(); }

private:
    std::string name_;
};

// goTo indexes states_ by StateIndex, so the order here must match that enum. current_ is
// initialized from states_, which must stay declared before it. With bottom_ on the stack, top()
// has an object even when no read is active.
XmlReader::XmlReader(Stream& stream)
    : stream_(stream), states_{std::make_unique<ContentState>(*this), std::make_unique<TagState>(*this),
                               std::make_unique<AttributeState>(*this), std::make_unique<EndTagState>(*this)},
      current_(states_[Content].get()), objects_{&bottom_} {}

XmlReader::~XmlReader() = default;

bool XmlReader::readElement(Serializable& target) {
    // With 256 reads active the next one is refused, before depth_ and objects_ change, so both
    // stay balanced.
    if (depth_ >= maxDepth) {
        fail();
        return false;
    }
    ++depth_;
    objects_.push_back(&target);
    done_ = false;
    if (!stream_.atEnd()) {
        while (!done_ && !error_) {
            char c = 0;
            stream_.get(c);
            // feed reports only the tokenizer's own error flag, so it is carried over here; an
            // error from a parse state ends the loop through its condition.
            if (!feed(c)) {
                fail();
                break;
            }
            // Nested reads inside feed may have used up the stream, so its end is tested before
            // the next get. Running out is not an error.
            if (stream_.atEnd()) {
                break;
            }
        }
    }
    // Cleared so that the enclosing read, still inside its own feed call, does not take the
    // child's end for its own.
    done_ = false;
    objects_.pop_back();
    --depth_;
    return !error_;
}

bool XmlReader::load(std::string_view fileName, Serializable& target) {
    const std::unique_ptr<Stream> stream = FileSystem::instance().open(fileName, "read");
    if (!stream) {
        return false;
    }
    XmlReader reader(*stream);
    // The root element counts as a child of target: for <A x="1"/> target first gets readChild
    // with "A".
    return reader.readElement(target);
}

bool XmlReader::loadText(std::string& text, Serializable& target) {
    MemoryStream stream(text);
    XmlReader reader(stream);
    return reader.readElement(target);
}

void XmlReader::onName(const std::string& text) {
    current_->onName(text);
}
void XmlReader::onString(const std::string& text) {
    current_->onString(text);
}
void XmlReader::onOpen() {
    current_->onOpen();
}
void XmlReader::onClose() {
    current_->onClose();
}
void XmlReader::onEndOpen() {
    current_->onEndOpen();
}
void XmlReader::onEmptyClose() {
    current_->onEmptyClose();
}
void XmlReader::onEquals() {
    current_->onEquals();
}

void XmlReader::goTo(StateIndex index) {
    current_ = states_[index].get();
    current_->enter();
}

Serializable& XmlReader::top() {
    return *objects_.back();
}

void XmlReader::fail() {
    // Nothing clears the flag, so the enclosing reads stop too, each at its next loop test.
    error_ = true;
}

// Ends the innermost active readElement.
void XmlReader::finishElement() {
    done_ = true;
    goTo(Content);
}
