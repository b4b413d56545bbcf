/*
 * Checks how the reader turns XML text into calls on an object, and when it gives up. Most tests
 * go through read(), which loads a text into an unnamed Element and returns both the success flag
 * and the printed tree, because a failed load still leaves behind what arrived before the error.
 * Rules choose whether a child is read into a new object, into the same object, skipped or passed
 * through. Tests that need to watch single reads use a Probe, whose callback runs for a child and
 * may start nested reads on the same reader.
 */
#include "io/XmlReader.h"
#include "Element.h"
#include "io/MemoryStream.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The usual screen object: "Engine" is its own root element.
const std::map<std::string, Action> engineRules = {{"Engine", Action::Self}};

struct Result {
    bool ok;
    std::string tree;
};

// The root has no name, so its own attributes print as a leading [..] and its children as {..}.
// With engineRules, Engine is read into the root itself and its name does not appear in the tree.
Result read(std::string text, const std::map<std::string, Action>& rules = {}) {
    Element root(rules);
    const bool ok = XmlReader::loadText(text, root);
    return {ok, root.tree()};
}

// An object whose child handling is given by the test.
class Probe : public Serializable {
public:
    explicit Probe(std::function<int(XmlReader&, const std::string&)> onChild)
        : onChild_(std::move(onChild)) {}
    int readChild(XmlReader& reader, const std::string& name) override { return onChild_(reader, name); }

private:
    std::function<int(XmlReader&, const std::string&)> onChild_;
};

} // namespace

TEST(XmlReader, DeliversRootAttributesInFileOrder) {
    const Result result = read("<Engine score.rect=\"10 20 30 40\" music=\"a.ogg\"/>\n", engineRules);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.tree, "[score.rect=10 20 30 40,music=a.ogg]");
}

TEST(XmlReader, ReadsWellFormedDocuments) {
    // The cases use no rules, so top-level elements show up as children of the root. Entities are
    // kept as written, and a repeated attribute is delivered twice.
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"", ""},
        {"<a/>\n", "{a}"},
        {"<a>\n<b/>\n</a>\n", "{a{b}}"},
        {"<a/><b/>\n", "{a b}"},
        {"<a x=\"\"/>\n", "{a[x=]}"},
        {"<a\tx = \"1\"\r\n  y\n=\n\"2\r\n3\" />\n", "{a[x=1,y=2\r\n3]}"},
        {"<a x=\"&amp;<>\xC3\xA9\"/>\n", "{a[x=&amp;<>\xC3\xA9]}"},
        {"<Frame2 score.font=\"f\"/>\n", "{Frame2[score.font=f]}"},
        {"<a x=\"1\" x=\"2\"/>\n", "{a[x=1,x=2]}"},
        // The end tag's name is never compared, and may be missing.
        {"<a>\n<b/>\n</zzz>\n", "{a{b}}"},
        {"<a>\n</>\n", "{a}"},
        // Symbol pairs that mean nothing are dropped.
        {"<>\n", ""},
        // A document ending in "/>" still delivers the last element's attributes.
        {"<a x=\"1\"/>", "{a[x=1]}"},
    };
    for (const auto& c : cases) {
        const Result result = read(c.text);
        EXPECT_TRUE(result.ok) << c.text;
        EXPECT_EQ(result.tree, c.tree) << c.text;
    }
}

TEST(XmlReader, MarkupDirectlyAfterACloseFails) {
    // The tokenizer drops the pair "><", so b arrives as an attribute name of a and "/>" follows
    // where "=" is needed. The second text adds a newline to show that the missing line end is not
    // the cause.
    EXPECT_FALSE(read("<a><b/></a>").ok);
    EXPECT_FALSE(read("<a><b/></a>\n").ok);
    const Result broken = read("<a>\n<b/>\n</a>\n");
    EXPECT_TRUE(broken.ok);
    EXPECT_EQ(broken.tree, "{a{b}}");
}

TEST(XmlReader, MalformedInputEndsInTheErrorStateKeepingWhatArrived) {
    // The tree shows how far reading got. In "<a x=\"1\" y/>" x was complete and is kept, while y
    // has no value and ends the read. In "</a><b/>" the pair "><" is lost, so the name b turns up
    // inside the end tag.
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"<a>\nhello\n</a>\n", "{a}"},
        {"<!-- note -->\n<a/>\n", ""},
        {"<?xml version=\"1.0\"?>\n<a/>\n", ""},
        {"\xEF\xBB\xBF<a/>\n", ""},
        {"<a>\n&amp;\n</a>\n", "{a}"},
        {"<1a/>\n", ""},
        {"<a x=\"1\" y/>\n", "{a[x=1]}"},
        {"<a x=/>\n", "{a}"},
        {"<a x \"1\"/>\n", "{a}"},
        {"<a x\"1\"/>\n", "{a}"},
        {"<a x=\"1\" = \"2\"/>\n", "{a[x=1]}"},
        {"<a x y=\"1\"/>\n", "{a}"},
        {"\"x\"\n", ""},
        {"<a>\n>\n", "{a}"},
        {"<a/>\n/>\n", "{a}"},
        {"<a \xC3\xA9=\"1\"/>\n", "{a}"},
        {"<a>\n</a><b/>\n", "{a}"},
    };
    for (const auto& c : cases) {
        const Result result = read(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        EXPECT_EQ(result.tree, c.tree) << c.text;
    }
}

TEST(XmlReader, StopsAfterTheCharacterFollowingTheClosingSymbol) {
    std::string text = "<a/>\n<b>\n</b>\n<c/><d/>";
    CountingStream stream(text);
    XmlReader reader(stream);
    std::vector<std::string> ends;
    Probe root([&](XmlReader& r, const std::string& name) {
        Serializable skipped;
        const bool ok = r.readElement(skipped);
        // Noted once the read has returned, so the number is how much input that element used up.
        // For a it is 5: the four characters of "<a/>" and the newline that lets the pending "/>"
        // be evaluated.
        ends.push_back(name + "@" + std::to_string(stream.taken));
        return ok;
    });
    EXPECT_TRUE(reader.readElement(root));
    // "/>" followed by "<" completes c when the "<" is taken; d is never completed.
    EXPECT_EQ(ends, (std::vector<std::string>{"a@5", "b@14", "c@19", "d@22"}));
}

TEST(XmlReader, ErrorsAreStickyAcrossActiveAndLaterReads) {
    std::string text = "<a>\n<b x=\"1\" !/>\n</a>\n<c/>\n";
    CountingStream stream(text);
    XmlReader reader(stream);
    std::vector<bool> childResults;
    Probe root([&](XmlReader& r, const std::string&) {
        Probe child([&](XmlReader& inner, const std::string&) {
            Serializable skipped;
            // The read of b meets "!" and fails first; the read of a, still active around it, then
            // fails too. Both callbacks return 0, so the failure comes from the reader's own state
            // and not from what they return.
            childResults.push_back(inner.readElement(skipped));
            return 0;
        });
        childResults.push_back(r.readElement(child));
        return 0;
    });
    EXPECT_FALSE(reader.readElement(root));
    EXPECT_EQ(childResults, (std::vector<bool>{false, false}));

    // A read started after the error must fail without taking another character, so the count is
    // compared before and after.
    const int taken = stream.taken;
    Element later;
    EXPECT_FALSE(reader.readElement(later));
    EXPECT_EQ(stream.taken, taken);
    EXPECT_EQ(later.tree(), "");
}

TEST(XmlReader, SkipsAnUnknownChildWithAllItsDescendants) {
    const Result result = read("<Engine a=\"1\">\n"
                               "<Unknown u=\"1\">\n"
                               "<Inner i=\"2\"/>\n"
                               "<Inner>\n<Deep d=\"3\"/>\n</Inner>\n"
                               "</Unknown>\n"
                               "<Known k=\"4\"/>\n"
                               "</Engine>\n",
                               {{"Engine", Action::Self}, {"Unknown", Action::Skip}});
    EXPECT_TRUE(result.ok);
    // None of u, i or d reaches the tree, and Known still lands in Engine. The skip therefore
    // ended at Unknown's own end tag and not at an inner one.
    EXPECT_EQ(result.tree, "[a=1]{Known[k=4]}");
}

TEST(XmlReader, APassedThroughElementLendsItsAttributesToTheParent) {
    // The element's "/>" ends the parent's own read of its root; the loader's outer read then
    // offers the rest of the file to the same object.
    const Result result = read("<Engine e=\"0\">\n<Pass p=\"1\"/>\n<Known k=\"2\"/>\n</Engine>\n",
                               {{"Engine", Action::Self}, {"Pass", Action::Pass}});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.tree, "[e=0,p=1]{Known[k=2]}");
}

TEST(XmlReader, ARootReadIntoItselfLetsTheOuterReadGoOnToTheEnd) {
    // The first "/>" ends the inner read of Engine. The outer read works on the same object, so
    // Other becomes its child although it stands outside Engine in the file.
    const Result result = read("<Engine a=\"1\"/>\n<Other o=\"2\"/>\n", engineRules);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.tree, "[a=1]{Other[o=2]}");
}

namespace {

// Depth 2 gives two "<a>" lines and then two "</a>" lines. The newlines are needed, since a ">"
// directly followed by "<" would be lost.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<a>\n";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</a>\n";
    }
    return text;
}

} // namespace

TEST(XmlReader, BoundsTheNestingDepth) {
    // The caller's read is one level, so maxDepth - 1 elements fit.
    const Result deepest = read(nested(XmlReader::maxDepth - 1));
    EXPECT_TRUE(deepest.ok);
    // Each level adds three characters, "{", "a" and "}": two levels print as "{a{a}}", which is
    // 6.
    EXPECT_EQ(deepest.tree.size(), 3u * (XmlReader::maxDepth - 1));

    EXPECT_FALSE(read(nested(XmlReader::maxDepth)).ok);
    EXPECT_FALSE(read(nested(100000)).ok);
    // Reads nest through recursive calls, so the depth limit has to stop such input before the
    // call stack runs out. Skipping takes a different route, through Serializable::readChild, and
    // must be bounded as well.
    EXPECT_FALSE(read(nested(100000), {{"a", Action::Skip}}).ok);
}

TEST(XmlReader, HugeNamesAndValuesEndInTheErrorState) {
    const std::string huge(4 * XmlTokenizer::maxTextLength, 'n');
    const Result name = read("<" + huge + "/>\n");
    EXPECT_FALSE(name.ok);
    // An overlong name is not delivered, so no child is made. An overlong value fails later, when
    // a already exists, and leaves a without the attribute.
    EXPECT_EQ(name.tree, "");
    const Result value = read("<a x=\"" + huge + "\"/>\n");
    EXPECT_FALSE(value.ok);
    EXPECT_EQ(value.tree, "{a}");
}
