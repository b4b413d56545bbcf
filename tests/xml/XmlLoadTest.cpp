/*
 * Loads XML files by bare name through two search folders, which the fixture creates and registers
 * after the base set-up. The tests compare the load result with the tree the object kept.
 */
#include "Element.h"
#include "io/IoFolderTest.h"
#include "io/XmlReader.h"
#include <filesystem>

class XmlLoadTest : public IoFolderTest {
protected:
    void SetUp() override {
        IoFolderTest::SetUp();
        for (const char* folder : {"./config/", "./data/"}) {
            std::filesystem::create_directory(folder);
            FileSystem::instance().addSearchDirectory(folder);
        }
    }
};

TEST_F(XmlLoadTest, ReadsAFileFoundThroughTheFileSystem) {
    writeFile("data/Engine.xml", "<Engine music=\"a.ogg\">\r\n<Frame x=\"1\"/>\r\n</Engine>\r\n");
    Element engine({{"Engine", Action::Self}});
    EXPECT_TRUE(XmlReader::load("Engine.xml", engine));
    EXPECT_EQ(engine.tree(), "[music=a.ogg]{Frame[x=1]}");
}

TEST_F(XmlLoadTest, MissingOrMalformedFilesReportFailure) {
    Element missing;
    EXPECT_FALSE(XmlReader::load("Missing.xml", missing));
    EXPECT_EQ(missing.tree(), "");
    EXPECT_EQ(occurrences(log(), "Cant open file "), 2);

    // Bad has no rule, so it becomes a child. The comment's "!" then fails the load, but the
    // finished child stays.
    writeFile("config/Bad.xml", "<Bad a=\"1\"/>\n<!-- x -->\n");
    Element bad;
    EXPECT_FALSE(XmlReader::load("Bad.xml", bad));
    EXPECT_EQ(bad.tree(), "{Bad[a=1]}");
}
