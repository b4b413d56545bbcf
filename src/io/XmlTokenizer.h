#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>

// The lexer of the XML subset: turns characters into token events. Four lexical states take one
// character each; a state hands a character on by switching to the state whose index is the
// character's class in its table. Symbol runs ("<", "</", "/>", ...) are evaluated one character
// late, after the following character has reached its state.
class XmlTokenizer {
public:
    // Names and values longer than this put the tokenizer in its error state.
    static constexpr std::size_t maxTextLength = 64 * 1024;

    XmlTokenizer();
    virtual ~XmlTokenizer();
    XmlTokenizer(const XmlTokenizer&) = delete;
    XmlTokenizer& operator=(const XmlTokenizer&) = delete;

    // Hands c to the current state. False once the tokenizer is in its error state, which is
    // never left; later characters are then ignored.
    bool feed(char c);

protected:
    virtual void onName(const std::string& text);
    virtual void onString(const std::string& text);
    // "<"
    virtual void onOpen();
    // ">"
    virtual void onClose();
    // "</"
    virtual void onEndOpen();
    // "/>"
    virtual void onEmptyClose();
    // "="
    virtual void onEquals();

private:
    class LexicalState;
    class NameState;
    class SpaceState;
    class SymbolState;
    class QuoteState;
    enum Index { Name = 0, Space = 1, Symbol = 2, Quote = 3, Invalid = 4 };

    static int classOf(Index table, char c);
    // Makes state index current and enters it; the invalid index sets the error flag instead.
    bool switchTo(int index);
    void handToCurrent(char c);
    // Appends c to a name or value, or fails when the text is full.
    void append(std::string& text, char c);

    std::array<std::unique_ptr<LexicalState>, 4> states_;
    LexicalState* current_;
    bool error_ = false;
};
