#include "ServerOptions.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

ServerOptions parsed(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return ServerOptions::parse(static_cast<int>(words.size()), argv.data());
}

} // namespace

// Each command line is read on its own, whatever an earlier one left half read: one refused in
// the middle of a cluster of short options, one that stopped at --help, one with an unknown name.
TEST(ServerOptionsTest, ACommandLineIsReadAfreshAfterAnyEarlierOne) {
    const std::vector<std::vector<std::string>> earlier = {
        {"gridbloom-hiscored", "-zq"},
        {"gridbloom-hiscored", "--help", "--port", "1"},
        {"gridbloom-hiscored", "--bogus", "-x"},
    };
    for (std::vector<std::string> first : earlier) {
        SCOPED_TRACE(first[1]);
        parsed(first);
        std::vector<std::string> words = {"gridbloom-hiscored", "--port", "9000", "--threads", "3"};
        const ServerOptions options = parsed(words);
        EXPECT_EQ(options.action, ServerOptions::Action::serve) << options.error;
        EXPECT_EQ(options.port, 9000);
        EXPECT_EQ(options.threads, 3u);
    }
}
