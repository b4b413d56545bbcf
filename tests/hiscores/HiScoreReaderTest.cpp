#include "hiscores/HiScoreReader.h"
#include "io/MemoryStream.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string recordLine(int score, int mode, const std::string& name, int guid = 0) {
    return "<Record guid=\"" + std::to_string(guid) + "\" score=\"" + std::to_string(score) + "\" mode=\"" +
           std::to_string(mode) + "\" name=\"" + name + "\"/>\r\n";
}

// A stream over its own copy of the text, as a file the reader may keep until it is done.
class TextFile : public MemoryStream {
public:
    explicit TextFile(std::string text) : TextFile(std::make_unique<std::string>(std::move(text))) {}

private:
    explicit TextFile(std::unique_ptr<std::string> text) : MemoryStream(*text), text_(std::move(text)) {}
    std::unique_ptr<std::string> text_;
};

std::unique_ptr<Stream> file(const std::string& text) {
    return std::make_unique<TextFile>(text);
}

std::string topName(const HiScoreTable& table, std::uint32_t mode) {
    return table.entries(mode).front()->name;
}

} // namespace

// A file's records go into its own kind of table; what else it said comes back to the caller,
// and whether it was whole: a file whose root never closes was cut short.
TEST(HiScoreReaderTest, ALocalFileFillsTheLocalTablesAndSaysWhatElseItHeld) {
    const std::string text = "<HiScore client_guid=\"G-1\" checksum=\"abc\" msg=\"hello\">\r\n" +
                             recordLine(300, 0, "Ann") + recordLine(200, 2, "Bo") + "</HiScore>\r\n";
    HiScoreReader reader;
    HiScoreTables tables(3, 10);
    const HiScoreReader::FileRead read = reader.readLocal(file(text), tables);
    EXPECT_TRUE(read.whole);
    EXPECT_EQ(read.said.clientGuid, "G-1");
    EXPECT_EQ(read.said.checksum, "abc");
    EXPECT_EQ(read.said.message, "hello");
    EXPECT_EQ(tables.clientGuid(), "G-1");
    EXPECT_EQ(topName(tables.local(), 0), "Ann");
    EXPECT_EQ(topName(tables.local(), 2), "Bo");
    EXPECT_EQ(topName(tables.global(), 0), "");

    for (const std::size_t length : {std::size_t{0}, text.size() / 2, text.size() - 2}) {
        HiScoreTables cut(3, 10);
        EXPECT_FALSE(reader.readLocal(file(text.substr(0, length)), cut).whole) << length;
    }
    HiScoreTables none(3, 10);
    const HiScoreReader::FileRead missing = reader.readLocal(nullptr, none);
    EXPECT_FALSE(missing.whole);
    EXPECT_FALSE(missing.said.checksum.has_value());
}

// The answer goes into a copy of the tables; the reader says whether it is taken, and which of
// the two files the taken answer changed, for the caller to save.
TEST(HiScoreReaderTest, AnAnswerIsReadIntoACopyAndSaysWhatItChanged) {
    const std::string terminated = "CONNECTION TERMINATED BY REMOTE HOST.";
    const std::string unreadable = "ERROR: UNREADABLE ANSWER.";
    const std::string top = "<Top100>\r\n" + recordLine(900, 1, "top", 1) + "</Top100>\r\n";
    const std::string registration =
        "<RegistrationInfo>\r\n" + recordLine(300, 0, "Ann", 4) + "</RegistrationInfo>\r\n";
    struct Case {
        std::string answer;
        std::string refusal;
        bool localChanged;
        bool globalChanged;
    };
    const std::vector<Case> cases = {
        {"<ServerAnswer client_guid=\"X\"/>", "", false, false},
        {"<ServerAnswer>\r\n" + top + "</ServerAnswer>", "", false, true},
        {"<ServerAnswer>\r\n" + registration + "</ServerAnswer>", "", true, false},
        {"<ServerAnswer>\r\n<HiScore>\r\n" + recordLine(5, 0, "mine") + "</HiScore>\r\n</ServerAnswer>", "",
         true, false},
        {"<ServerAnswer>\r\n" + registration + top + "</ServerAnswer>\r\n", "", true, true},
        {"<ServerAnswer>\r\n" + registration + top, terminated, false, false},
        {top, unreadable, false, false},
        {"<ServerAnswer> stray text </ServerAnswer>", unreadable, false, false},
    };
    HiScoreReader reader;
    for (const Case& c : cases) {
        HiScoreTables tables(3, 10);
        auto ann = std::make_unique<HiScoreRecord>(0, 0);
        ann->score = 300;
        ann->name = "Ann";
        tables.local().insert(std::move(ann));
        const HiScoreReader::AnswerRead read =
            reader.readAnswer(c.answer, tables, tables.unregisteredResults());
        EXPECT_EQ(read.refusal.value_or(""), c.refusal) << c.answer;
        if (!read.refusal) {
            EXPECT_EQ(read.localChanged, c.localChanged) << c.answer;
            EXPECT_EQ(read.globalChanged, c.globalChanged) << c.answer;
        }
        EXPECT_EQ(tables.local().entries(0).front()->guid, 0) << "the tables given stay as they were";
        EXPECT_EQ(topName(tables.global(), 1), "");
    }
    // What a taken answer said comes back with its tables.
    HiScoreTables tables(3, 10);
    const HiScoreReader::AnswerRead read =
        reader.readAnswer("<ServerAnswer client_guid=\"X\" checksum=\"c\">\r\n" + top +
                              "<Error msg=\"late\"/>\r\n</ServerAnswer>",
                          tables, {});
    EXPECT_EQ(read.tables.clientGuid(), "X");
    EXPECT_EQ(read.said.checksum, "c");
    EXPECT_EQ(read.said.message, "late");
    EXPECT_EQ(topName(read.tables.global(), 1), "top");
    EXPECT_EQ(tables.clientGuid(), "");
}

// "Record" elements outside any table's element go to the kind records went to last: the file
// read last, or the last table element, across documents.
TEST(HiScoreReaderTest, RecordsOutsideATableGoWhereTheLastDocumentSentThem) {
    const std::string bare = "<ServerAnswer>\r\n" + recordLine(5, 0, "bare") + "</ServerAnswer>\r\n";
    const std::string top = "<ServerAnswer>\r\n<Top100>\r\n</Top100>\r\n</ServerAnswer>\r\n";
    const std::string local = "<ServerAnswer>\r\n<HiScore>\r\n</HiScore>\r\n</ServerAnswer>\r\n";
    HiScoreReader reader;
    HiScoreTables tables(3, 10);
    const auto kindOfBare = [&] {
        const HiScoreReader::AnswerRead read = reader.readAnswer(bare, tables, {});
        return topName(read.tables.local(), 0) == "bare"    ? "local"
               : topName(read.tables.global(), 0) == "bare" ? "global"
                                                            : "none";
    };
    EXPECT_STREQ(kindOfBare(), "local") << "before any document";
    reader.readGlobal(nullptr, tables);
    EXPECT_STREQ(kindOfBare(), "global");
    reader.readLocal(nullptr, tables);
    EXPECT_STREQ(kindOfBare(), "local");
    reader.readAnswer(top, tables, {});
    EXPECT_STREQ(kindOfBare(), "global");
    reader.readAnswer(local, tables, {});
    EXPECT_STREQ(kindOfBare(), "local");
}
