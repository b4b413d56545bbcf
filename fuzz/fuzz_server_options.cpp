// Any bytes as the hiscore server's config file and command line: the text up to the first NUL is
// the config file, the words after it, each ended by a NUL, the command line; the word "@config"
// stands for the config file's path. Whatever is read is either refused with a reason or lies
// inside every option's range, and the same command line read again gives the same settings.
#include "FuzzCheck.h"
#include "ServerOptions.h"
#include "support/ScratchFolder.h"
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string& configPath() {
    static const ScratchFolder scratch("gridbloom-fuzz-options");
    static const std::string path = (scratch.path() / "gridbloom-hiscored.conf").string();
    return path;
}

std::vector<std::string> commandLine(std::string_view words) {
    std::vector<std::string> argv = {"gridbloom-hiscored"};
    while (!words.empty()) {
        const std::size_t end = words.find('\0');
        const std::string word(words.substr(0, end));
        argv.push_back(word == "@config" ? configPath() : word);
        words.remove_prefix(end == std::string_view::npos ? words.size() : end + 1);
    }
    return argv;
}

// Parses a copy of the words, as the program gets its own.
ServerOptions parsed(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return ServerOptions::parse(static_cast<int>(words.size()), argv.data());
}

bool sameOptions(const ServerOptions& a, const ServerOptions& b) {
    return a.action == b.action && a.error == b.error && a.address == b.address && a.port == b.port &&
           a.database == b.database && a.threads == b.threads && a.newClientsPerHour == b.newClientsPerHour &&
           a.http.maxRequestBytes == b.http.maxRequestBytes &&
           a.http.maxHeaderBytes == b.http.maxHeaderBytes && a.http.requestTimeout == b.http.requestTimeout &&
           a.http.maxConnections == b.http.maxConnections &&
           a.http.maxConnectionsPerAddress == b.http.maxConnectionsPerAddress &&
           a.http.trustedProxies == b.http.trustedProxies && a.http.allowedOrigin == b.http.allowedOrigin;
}

bool isOrigin(const std::string& value) {
    return value.empty() || value == "*" || value.starts_with("http://") || value.starts_with("https://");
}

void checkServed(const ServerOptions& options) {
    const HttpSettings& http = options.http;
    fuzzCheck(!options.address.empty() && !options.database.empty());
    fuzzCheck(options.port >= 0 && options.port <= 65535 && options.threads <= 1024);
    fuzzCheck(options.newClientsPerHour <= 1000000000);
    fuzzCheck(http.maxRequestBytes >= 1024 && http.maxRequestBytes <= (std::size_t{16} << 20));
    fuzzCheck(http.requestTimeout >= std::chrono::seconds(1) &&
              http.requestTimeout <= std::chrono::seconds(3600));
    fuzzCheck(http.maxConnections >= 1 && http.maxConnections <= 1000000);
    fuzzCheck(http.maxConnectionsPerAddress >= 1 && http.maxConnectionsPerAddress <= 1000000);
    fuzzCheck(isOrigin(http.allowedOrigin));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\0');
    {
        std::ofstream file(configPath(), std::ios::binary | std::ios::trunc);
        const std::string_view config = bytes.substr(0, split);
        file.write(config.data(), static_cast<std::streamsize>(config.size()));
    }
    const std::vector<std::string> words =
        commandLine(split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1));
    const ServerOptions options = parsed(words);
    switch (options.action) {
    case ServerOptions::Action::fail:
        fuzzCheck(!options.error.empty());
        break;
    case ServerOptions::Action::serve:
        checkServed(options);
        break;
    case ServerOptions::Action::help:
    case ServerOptions::Action::version:
        break;
    }
    fuzzCheck(sameOptions(parsed(words), options));
    return 0;
}
