/*
 * Feeds text to the tokenizer one character at a time and compares the events it emits. A recorder
 * overrides the event callbacks and stores a readable form of each, next to the character being
 * fed at that moment. Symbols and names are emitted only once a later character shows that they
 * are complete, so many inputs here end in a space or newline to push out the last token. After a
 * failed feed the tokenizer stays failed.
 */
#include "io/XmlTokenizer.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records each token event together with the character whose feed emitted it.
class TokenRecorder : public XmlTokenizer {
public:
    // Feeds all of text; false as soon as a feed fails.
    bool feedAll(const std::string& text) {
        for (char c : text) {
            // Set before feed(), because the callbacks run inside that call and record() reads it.
            feeding_ = c;
            if (!feed(c)) {
                return false;
            }
        }
        return true;
    }

    std::vector<std::string> events;
    std::vector<char> emittedBy;

private:
    void record(const std::string& event) {
        events.push_back(event);
        emittedBy.push_back(feeding_);
    }
    void onName(const std::string& text) override { record("name " + text); }
    void onString(const std::string& text) override { record("string " + text); }
    void onOpen() override { record("<"); }
    void onClose() override { record(">"); }
    void onEndOpen() override { record("</"); }
    void onEmptyClose() override { record("/>"); }
    void onEquals() override { record("="); }

    char feeding_ = 0;
};

using Events = std::vector<std::string>;

// The check does not stop the test, so on a failed feed the events up to that point are still
// returned and compared.
Events tokens(const std::string& text) {
    TokenRecorder recorder;
    EXPECT_TRUE(recorder.feedAll(text)) << text;
    return recorder.events;
}

} // namespace

TEST(XmlTokenizer, EmitsEachEventWhileTheFollowingCharacterIsFed) {
    TokenRecorder recorder;
    ASSERT_TRUE(recorder.feedAll("<Engine music=\"m\">\n<BackGroundAnimation point=\"1 2\"/>\n</Engine>\n"));
    EXPECT_EQ(recorder.events,
              (Events{"<", "name Engine", "name music", "=", "string m", ">", "<", "name BackGroundAnimation",
                      "name point", "=", "string 1 2", "/>", "</", "name Engine", ">"}));
    // "<" is held until E arrives, since a "/" could still have made it "</". A quoted value needs
    // no lookahead: "string m" is emitted by its own closing quote.
    EXPECT_EQ(recorder.emittedBy, (std::vector<char>{'E', ' ', '=', '"', '"', '\n', 'B', ' ', '=', '"', '"',
                                                     '\n', 'E', '>', '\n'}));
}

TEST(XmlTokenizer, EvaluatesSymbolRunsOfAtMostTwo) {
    // Symbols are collected in runs of up to two, and whitespace ends a run. "a/>/>" therefore
    // gives "/>" twice. In "a></ b" the pair "><" is dropped and the "/" left alone means nothing
    // either. In "a / = " the space separates "/" from "=", so "=" survives, while "==" is lost as
    // a pair.
    const struct {
        const char* text;
        Events events;
    } cases[] = {
        // ">" then "<" is a pair that means nothing: both symbols are lost.
        {"<a><b/>\n", {"<", "name a", "name b", "/>"}},
        {"<a/><b/>\n", {"<", "name a", "/>", "<", "name b", "/>"}},
        {"</>\n", {"</", ">"}},
        {"a==\"x\" ", {"name a", "string x"}},
        {"a / = \"x\" ", {"name a", "=", "string x"}},
        {"a>>b ", {"name a", "name b"}},
        {"a=>b ", {"name a", "name b"}},
        {"a/>/>\n", {"name a", "/>", "/>"}},
        {"a></ b ", {"name a", "name b"}},
        // A run still pending at the end of the input is never evaluated.
        {"<a/>", {"<", "name a"}},
        {"<a>", {"<", "name a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokens(c.text), c.events) << c.text;
    }
}

TEST(XmlTokenizer, SplitsNamesAtSymbolsAndWhitespace) {
    EXPECT_EQ(tokens("score.font=\"f\" Frame2\t_x9\r\n"),
              (Events{"name score.font", "=", "string f", "name Frame2", "name _x9"}));
    EXPECT_EQ(tokens("a=\n\t \"v\" "), (Events{"name a", "=", "string v"}));
}

TEST(XmlTokenizer, KeepsQuotedValuesVerbatim) {
    EXPECT_EQ(tokens("\"<>&amp;/= \r\n\x01\xC3\xA9\" "), (Events{"string <>&amp;/= \r\n\x01\xC3\xA9"}));
    // An empty value still produces an event, so its text here is "string " with nothing after the
    // space.
    EXPECT_EQ(tokens("\"\" "), (Events{"string "}));
}

TEST(XmlTokenizer, FailsOnCharactersThatCannotBeginAToken) {
    // Digits and dots are accepted inside a name, as in Frame2 and score.font, but cannot start
    // one. Control characters and bytes above 0x7F fail here although quoted values may hold them.
    for (const char* text :
         {"<1", "<a 2", "<?xml", "<!--", "\xEF\xBB\xBF<a", "<a>&amp;", "<a>.", "<a -", "<\x80", "<a\x01"}) {
        TokenRecorder recorder;
        EXPECT_FALSE(recorder.feedAll(text)) << text;
    }
}

TEST(XmlTokenizer, DeliversANameDirectlyFollowedByAQuoteThenFails) {
    TokenRecorder recorder;
    // The quote completes the name x, which is delivered during the same feed that then fails.
    // Feeding stops there, so the value 1 is not recorded.
    EXPECT_FALSE(recorder.feedAll("<a x\"1\"/>\n"));
    EXPECT_EQ(recorder.events, (Events{"<", "name a", "name x"}));
}

TEST(XmlTokenizer, ErrorIsStickyAndSilencesLaterInput) {
    TokenRecorder recorder;
    EXPECT_FALSE(recorder.feed('!'));
    // This text is valid by itself and fails only because of the earlier "!". Even a space is
    // refused afterwards.
    EXPECT_FALSE(recorder.feedAll("<a/>\n"));
    EXPECT_FALSE(recorder.feed(' '));
    EXPECT_TRUE(recorder.events.empty());
}

TEST(XmlTokenizer, BoundsNamesAndValues) {
    const std::string longest(XmlTokenizer::maxTextLength, 'n');
    EXPECT_EQ(tokens(longest + " "), (Events{"name " + longest}));
    EXPECT_EQ(tokens("\"" + longest + "\" "), (Events{"string " + longest}));

    // The limit is inclusive: maxTextLength characters pass and one more fails. Nothing is
    // delivered then, not even a shortened text.
    TokenRecorder name;
    EXPECT_FALSE(name.feedAll(longest + "n "));
    EXPECT_TRUE(name.events.empty());
    TokenRecorder value;
    EXPECT_FALSE(value.feedAll("\"" + longest + "v\" "));
    EXPECT_TRUE(value.events.empty());
}
