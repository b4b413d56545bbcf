// The server's options as the fuzz target reads them: the config file's text, a NUL, then the
// command line's words, each ended by a NUL; "@config" is the config file's path.
#include "Seed.h"
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

// Packs one seed. The config's NUL is written even when the text is empty, so the first word can't
// be taken for config text: input("", {"--help"}) gives a NUL, the six letters and a NUL, 8 bytes
// in all.
std::string input(const std::string& config, std::initializer_list<const char*> words) {
    std::string bytes = config;
    bytes += '\0';
    for (const char* word : words) {
        // Appending a C string stops before its terminator, so the NUL that ends the word has to
        // be added as a character of its own.
        bytes += word;
        bytes += '\0';
    }
    return bytes;
}

} // namespace

std::vector<Seed> serverOptionSeeds() {
    // Opened as binary so that the seed holds the shipped file's bytes without newline
    // translation.
    std::ifstream shipped(std::filesystem::path(GRIDBLOOM_SOURCE_DIR) / "server" / "gridbloom-hiscored.conf",
                          std::ios::binary);
    const std::string conf{std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()};
    // One setting per line, with an IPv6 address, a database URL and a trailing "#" comment among
    // them. The seed that uses this text also passes --port 9000, so the port is given twice, as 0
    // here and as 9000 on the command line.
    const std::string everySetting =
        "address = ::1\nport = 0\ndatabase = postgresql://gridbloom@db.example.org/hs\n"
        "threads = 4\nmax-request-bytes = 1024\nrequest-timeout = 3600\n"
        "max-connections = 1000000\nmax-connections-per-address = 1\n"
        "new-clients-per-hour = 0  # no limit\ntrusted-proxy = 127.0.0.1\n"
        "allow-origin = https://games.example:8443\n";
    // Seeds with config text also pass "--config @config" to name it; the others leave the text
    // empty. The port in "refused", 65536, is one past the largest 16-bit value, 65535.
    return {
        {"fuzz_server_options", "shipped.conf", input(conf, {"--config", "@config"})},
        {"fuzz_server_options", "every-setting.conf",
         input(everySetting, {"--config", "@config", "--port", "9000"})},
        {"fuzz_server_options", "command-line",
         input("", {"--address",
                    "0.0.0.0",
                    "--port",
                    "8081",
                    "--database",
                    "/tmp/hs.sqlite",
                    "--threads",
                    "2",
                    "--max-request-bytes",
                    "16777216",
                    "--request-timeout",
                    "1",
                    "--max-connections",
                    "2",
                    "--max-connections-per-address",
                    "2",
                    "--new-clients-per-hour",
                    "1000000000",
                    "--trusted-proxy",
                    "::1",
                    "--allow-origin",
                    "*"})},
        {"fuzz_server_options", "help", input("", {"--help"})},
        {"fuzz_server_options", "version", input("", {"--version"})},
        {"fuzz_server_options", "refused", input("port = 65536\n", {"--config", "@config"})},
    };
}
