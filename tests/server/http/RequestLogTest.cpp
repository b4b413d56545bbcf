/*
 * Checks the text that RequestLog writes by running each case's log call twice, on a fresh string
 * stream each time: once with priorities switched on, once with them off. A case states only the
 * text with priorities, and the expectation for the other run is derived from it, so the two forms
 * cannot drift apart. Time stamps are replaced by a fixed word before comparing, so the clock has
 * no say in the result.
 */
#include "http/RequestLog.h"
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Priority = RequestLog::Priority;

struct Case {
    std::string what;
    std::function<void(RequestLog&)> write;
    // What the journal's stream gets, its time stamp written as TIME.
    std::string journal;
};

// Only a stamp in whole seconds that ends in Z becomes TIME; one with fractions or an offset would
// stay and fail the comparison.
std::string withoutTime(const std::string& text) {
    return std::regex_replace(text, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"), "TIME");
}

// The group puts back the line break before a priority, so "\n<3>x" becomes "\nx", while the <3>
// in the middle of "/\x0a<3>x" stays.
std::string withoutPriorities(const std::string& text) {
    return std::regex_replace(text, std::regex("(^|\n)<[0-9]>"), "$1");
}

} // namespace

// On the journal's stream each line begins with its priority; on any other the same lines come
// without it, as they always have.
TEST(RequestLogTest, LinesCarryTheirPriorityOnlyOnTheJournalsStream) {
    const std::vector<Case> cases = {
        {"a line of its own",
         [](RequestLog& log) { log.line("gridbloom-hiscored listening on 127.0.0.1:8080"); },
         "<6>TIME gridbloom-hiscored listening on 127.0.0.1:8080\n"},
        {"a request served",
         [](RequestLog& log) {
             log.request("192.0.2.1", "POST", "/hiscore/hs_sync.php", 200, "client 0123abcd... registered 1",
                         Priority::info);
         },
         "<6>TIME 192.0.2.1 POST /hiscore/hs_sync.php 200 client 0123abcd... registered 1\n"},
        {"a request refused",
         [](RequestLog& log) {
             // The space in the path is expected as \x20, which keeps the path one field; the
             // summary, last on the line, keeps its spaces.
             log.request("192.0.2.1", "GET", "/a b", 404, "not served", Priority::warning);
         },
         "<4>TIME 192.0.2.1 GET /a\\x20b 404 not served\n"},
        {"the store failed",
         [](RequestLog& log) {
             log.request("192.0.2.1", "POST", "/hiscore/hs_sync.php", 200, "store failed: disk I/O error",
                         Priority::error);
         },
         "<3>TIME 192.0.2.1 POST /hiscore/hs_sync.php 200 store failed: disk I/O error\n"},
        // A client's text cannot start a line of its own, and so no priority of its own either.
        {"a request's own line break",
         [](RequestLog& log) {
             log.request("192.0.2.1", "GET", "/\n<3>x", 404, "not served", Priority::warning);
         },
         "<4>TIME 192.0.2.1 GET /\\x0a<3>x 404 not served\n"},
        {"a message on standard error",
         [](RequestLog& log) {
             // A message is expected without a time stamp, unlike a line or a request.
             log.message("gridbloom-hiscored: cannot listen on 127.0.0.1:8080", Priority::error);
         },
         "<3>gridbloom-hiscored: cannot listen on 127.0.0.1:8080\n"},
        {"a message of several lines",
         [](RequestLog& log) {
             // Here the line break is kept, not escaped as in a request's path, and the second
             // line gets a priority of its own.
             log.message("gridbloom-hiscored: connection failed\n\tIs the server running?", Priority::error);
         },
         "<3>gridbloom-hiscored: connection failed\n<3>\tIs the server running?\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream journal;
        RequestLog toJournal(journal, true);
        c.write(toJournal);
        EXPECT_EQ(withoutTime(journal.str()), c.journal);

        std::ostringstream terminal;
        RequestLog toTerminal(terminal, false);
        c.write(toTerminal);
        EXPECT_EQ(withoutTime(terminal.str()), withoutPriorities(c.journal));
    }
}
