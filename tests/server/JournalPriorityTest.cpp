#include "ServerProcess.h"
#include "SlowClient.h"
#include "support/FileFolderTest.h"
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The line of the text that holds the words; empty when none does.
std::string lineWith(const std::string& text, const std::string& words) {
    for (const std::string& line : linesOf(text)) {
        if (line.find(words) != std::string::npos) {
            return line;
        }
    }
    return {};
}

} // namespace

// The server's binary as systemd runs it with its output in the journal (JOURNAL_STREAM naming
// the stream it writes to): each line begins with its priority, so `journalctl -p err` finds the
// failures. On any other stream the lines are as they always were.
class JournalPriorityTest : public FileFolderTest {};

TEST_F(JournalPriorityTest, TheServersLogSaysEachLinesPriority) {
    ServerProcess server((folder_ / "hiscores.sqlite").string(), {}, ServerOutput::journal);
    ASSERT_GT(server.port(), 0) << server.firstLine();
    EXPECT_TRUE(server.firstLine().starts_with("<6>")) << server.firstLine();
    EXPECT_NE(server.firstLine().find(" gridbloom-hiscored listening on 127.0.0.1:"), std::string::npos);
    SlowClient client("127.0.0.1", server.port());
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_TRUE(client.awaitClose(std::chrono::seconds(5)));
    EXPECT_EQ(server.stop(), 0);
    EXPECT_TRUE(lineWith(server.log(), " 127.0.0.1 GET / 404 not served").starts_with("<4>")) << server.log();
    EXPECT_TRUE(lineWith(server.log(), " gridbloom-hiscored stopping on SIGTERM after 0 exchanges")
                    .starts_with("<6>"))
        << server.log();
    EXPECT_TRUE(lineWith(server.log(), " gridbloom-hiscored stopped").starts_with("<6>")) << server.log();

    ServerProcess plain((folder_ / "hiscores.sqlite").string());
    ASSERT_GT(plain.port(), 0) << plain.firstLine();
    EXPECT_TRUE(plain.firstLine().starts_with("20")) << plain.firstLine();
    EXPECT_EQ(plain.stop(), 0);
    EXPECT_TRUE(lineWith(plain.log(), " gridbloom-hiscored stopped").starts_with("20")) << plain.log();
}

// What makes the server give up, said on standard error, is an error to the journal: every line of
// it.
TEST_F(JournalPriorityTest, WhatStopsTheServerIsAnError) {
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"--port", "99999"}, 2, "gridbloom-hiscored: --port"},
        {{"--port", "0", "--database", (folder_ / "missing" / "hiscores.sqlite").string()},
         1,
         "gridbloom-hiscored: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.back());
        const ServerRun journal = runServer(c.options, ServerOutput::journal);
        EXPECT_EQ(journal.status, c.status);
        EXPECT_TRUE(journal.err.starts_with("<3>" + c.message)) << journal.err;
        for (const std::string& line : linesOf(journal.err)) {
            EXPECT_TRUE(line.starts_with("<3>")) << line;
        }
        const ServerRun plain = runServer(c.options);
        EXPECT_EQ(plain.status, c.status);
        EXPECT_TRUE(plain.err.starts_with(c.message)) << plain.err;
        EXPECT_EQ(plain.err.find("<3>"), std::string::npos) << plain.err;
    }
}
