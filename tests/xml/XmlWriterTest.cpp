/*
 * Checks the exact text the writer produces and that the reader gets the same values back from it.
 * An element is written in order: beginElement, its attributes, then endEmptyElement, which also
 * ends the line. Enclosing tags are passed in as raw text.
 */
#include "io/XmlWriter.h"
#include "Element.h"
#include "io/MemoryStream.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include <gtest/gtest.h>

namespace {

// Records whether the stream was closed.
class ClosingStream : public MemoryStream {
public:
    using MemoryStream::MemoryStream;
    void close() override { closed = true; }
    bool closed = false;
};

} // namespace

TEST(XmlWriter, WritesOneLinePerEmptyElement) {
    std::string text;
    ClosingStream stream(text);
    XmlWriter writer(stream);
    writer.text("<Top100>\r\n");
    writer.beginElement("Record");
    writer.attribute("your", values::fromBool(true));
    writer.attribute("score", values::fromInt(1200));
    writer.attribute("name", "Ann");
    writer.endEmptyElement();
    writer.text("</Top100>\r\n");
    // Finishing the elements leaves the stream open; closing it is a separate step that the writer
    // passes on to the stream.
    EXPECT_FALSE(stream.closed);
    writer.close();
    EXPECT_TRUE(stream.closed);
    EXPECT_EQ(text, "<Top100>\r\n<Record your=\"TRUE\" score=\"1200\" name=\"Ann\"/>\r\n</Top100>\r\n");
}

TEST(XmlWriter, ValuesRoundTripVerbatim) {
    std::string text;
    MemoryStream stream(text);
    XmlWriter writer(stream);
    writer.beginElement("A");
    writer.attribute("empty", "");
    // Markup characters are written without escaping, and the reader does not decode entities, so
    // "&amp;" comes back as the same five characters.
    writer.attribute("markup", "<>&amp;");
    writer.endEmptyElement();
    // Consecutive elements need no separator of their own: each line ends in "/>\r\n".
    writer.beginElement("B");
    writer.attribute("real", values::fromReal(0.5f));
    writer.endEmptyElement();
    EXPECT_EQ(text, "<A empty=\"\" markup=\"<>&amp;\"/>\r\n<B real=\"0.5\"/>\r\n");

    Element root;
    EXPECT_TRUE(XmlReader::loadText(text, root));
    EXPECT_EQ(root.tree(), "{A[empty=,markup=<>&amp;] B[real=0.5]}");
}
