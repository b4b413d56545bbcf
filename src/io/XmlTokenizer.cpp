/*
 * Splits characters into names, quoted values and symbols and reports each through a virtual
 * method. Every state looks the character up in its own table of classes, where a class is the
 * index of the state that takes such a character and 4 marks an error. A finished name or symbol
 * run is reported only after the character that ended it has been handed on, because the receiver
 * may call feed again before it returns. The error flag is shared by all states and stops further
 * input.
 */
#include "io/XmlTokenizer.h"
#include <cstdint>
#include <string_view>

namespace {

using ClassTable = std::array<std::uint8_t, 256>;

// Characters not listed keep class 4, so a "-" outside quotes is an error. quoteClass decides
// whether a double quote may follow in this state.
ClassTable tableOf(std::string_view nameCharacters, std::uint8_t quoteClass) {
    ClassTable table;
    table.fill(4);
    for (char c : nameCharacters) {
        // char may be signed; without the cast a byte above 127 could index before the table.
        table[static_cast<unsigned char>(c)] = 0;
    }
    for (char c : std::string_view("\t\n\r ")) {
        table[static_cast<unsigned char>(c)] = 1;
    }
    for (char c : std::string_view("<>=/")) {
        table[static_cast<unsigned char>(c)] = 2;
    }
    table['"'] = quoteClass;
    return table;
}

// Between quotes everything except the double quote is text, including "<" and line breaks.
ClassTable quoteTable() {
    ClassTable table;
    table.fill(3);
    table['"'] = 1;
    return table;
}

constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";

// One table per lexical state, in state order; SpaceState and SymbolState share the start rules.
const std::array<ClassTable, 4>& classTables() {
    static const std::array<ClassTable, 4> tables = [] {
        const ClassTable start = tableOf(letters, 3);
        // Digits and "." are valid only after a first letter or "_", and a quote may not touch a
        // name: 1a and a"x" are both errors.
        const ClassTable name = tableOf(std::string(letters) + "0123456789.", 4);
        return std::array<ClassTable, 4>{name, start, start, quoteTable()};
    }();
    return tables;
}

} // namespace

class XmlTokenizer::LexicalState {
public:
    explicit LexicalState(XmlTokenizer& tokenizer) : tokenizer_(tokenizer) {}
    virtual ~LexicalState() = default;
    virtual void enter() {}
    virtual void take(char c) = 0;

protected:
    XmlTokenizer& tokenizer_;
};

class XmlTokenizer::NameState : public LexicalState {
public:
    using LexicalState::LexicalState;
    void enter() override { text_.clear(); }
    void take(char c) override {
        const int charClass = classOf(Name, c);
        if (charClass == Name) {
            tokenizer_.append(text_, c);
            return;
        }
        // c is handed on first because onName may read further: in <A/> the "/" must be in the
        // symbol run before a nested read supplies ">". After an invalid c the name is still
        // reported, but feed returns false.
        if (tokenizer_.switchTo(charClass)) {
            tokenizer_.handToCurrent(c);
        }
        // A copy, because the name's receiver may read nested elements, which re-enter this state.
        const std::string name = std::move(text_);
        tokenizer_.onName(name);
    }

private:
    std::string text_;
};

class XmlTokenizer::SpaceState : public LexicalState {
public:
    using LexicalState::LexicalState;
    void take(char c) override {
        const int charClass = classOf(Space, c);
        if (charClass != Space && tokenizer_.switchTo(charClass)) {
            tokenizer_.handToCurrent(c);
        }
    }
};

class XmlTokenizer::SymbolState : public LexicalState {
public:
    using LexicalState::LexicalState;
    void enter() override { count_ = 0; }
    void take(char c) override {
        const int charClass = classOf(Symbol, c);
        if (charClass == Symbol) {
            // A run holds two characters at most, so a third one settles the pair first: "/></"
            // gives "/>" when the second "<" arrives, then "</".
            if (count_ == 2) {
                evaluate();
                count_ = 0;
            }
            run_[count_++] = c;
            return;
        }
        // The run survives the switch, since count_ is reset only on entering this state, so
        // evaluate still sees it.
        if (tokenizer_.switchTo(charClass)) {
            tokenizer_.handToCurrent(c);
        }
        evaluate();
    }

private:
    // A pair that is none of these raises no event. "><" is dropped whole, so a lone ">" needs
    // whitespace before the next "<".
    void evaluate() {
        const std::string_view run(run_.data(), count_);
        if (run == "<") {
            tokenizer_.onOpen();
        } else if (run == ">") {
            tokenizer_.onClose();
        } else if (run == "=") {
            tokenizer_.onEquals();
        } else if (run == "</") {
            tokenizer_.onEndOpen();
        } else if (run == "/>") {
            tokenizer_.onEmptyClose();
        }
    }

    std::array<char, 2> run_{};
    std::size_t count_ = 0;
};

class XmlTokenizer::QuoteState : public LexicalState {
public:
    using LexicalState::LexicalState;
    void enter() override {
        text_.clear();
        opened_ = false;
    }
    void take(char c) override {
        // Both quotes have class Space in this table, and opened_ tells them apart: the first sets
        // it, the second ends the value, which may be empty.
        if (classOf(Quote, c) == Quote) {
            tokenizer_.append(text_, c);
        } else if (!opened_) {
            opened_ = true;
        } else {
            // The closing quote is used up here and not handed on.
            tokenizer_.switchTo(Space);
            const std::string value = std::move(text_);
            tokenizer_.onString(value);
        }
    }

private:
    std::string text_;
    bool opened_ = false;
};

// Classes serve as indexes into states_, so its order must match Index. Space comes first because
// its table holds the start rules.
XmlTokenizer::XmlTokenizer()
    : states_{std::make_unique<NameState>(*this), std::make_unique<SpaceState>(*this),
              std::make_unique<SymbolState>(*this), std::make_unique<QuoteState>(*this)},
      current_(states_[Space].get()) {
    // Builds the shared tables now instead of at the first character.
    classTables();
}

XmlTokenizer::~XmlTokenizer() = default;

bool XmlTokenizer::feed(char c) {
    if (!error_) {
        handToCurrent(c);
    }
    return !error_;
}

int XmlTokenizer::classOf(Index table, char c) {
    return classTables()[table][static_cast<unsigned char>(c)];
}

bool XmlTokenizer::switchTo(int index) {
    if (index == Invalid) {
        error_ = true;
        return false;
    }
    current_ = states_[index].get();
    current_->enter();
    return true;
}

void XmlTokenizer::handToCurrent(char c) {
    current_->take(c);
}

void XmlTokenizer::append(std::string& text, char c) {
    // Exactly 65536 characters fit; one more sets the flag, and the same feed call returns false.
    if (text.size() >= maxTextLength) {
        error_ = true;
        return;
    }
    text.push_back(c);
}

// Empty defaults: events a subclass does not override are ignored.
void XmlTokenizer::onName(const std::string&) {}
void XmlTokenizer::onString(const std::string&) {}
void XmlTokenizer::onOpen() {}
void XmlTokenizer::onClose() {}
void XmlTokenizer::onEndOpen() {}
void XmlTokenizer::onEmptyClose() {}
void XmlTokenizer::onEquals() {}
