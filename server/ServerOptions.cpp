/*
 * Turns the command line and an optional config file into a ServerOptions, and supplies the
 * default database path, the core count and the help text. parse() collects the command line as
 * name and value pairs, reads the config file, and only then applies them all, the file's first,
 * so that the command line wins. Both sources pass through apply() and therefore share the same
 * names, ranges and messages. A bad setting is reported through action and error rather than
 * thrown.
 */
#include "ServerOptions.h"
#include "protocol/ClientAddress.h"
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <getopt.h>
#include <sched.h>
#include <utility>

namespace {

// One setting as text, its name without the leading dashes. The value stays unchecked until
// apply() sees it.
struct Setting {
    std::string name;
    std::string value;
};

// With a null flag and a zero val, getopt_long returns 0 for every match, so parse() tells options
// apart by their index here. The entry of nulls ends the table. A new setting needs an entry here,
// a branch in apply() and a line in usage().
constexpr option longOptions[] = {
    {"address", required_argument, nullptr, 0},
    {"port", required_argument, nullptr, 0},
    {"database", required_argument, nullptr, 0},
    {"threads", required_argument, nullptr, 0},
    {"max-request-bytes", required_argument, nullptr, 0},
    {"request-timeout", required_argument, nullptr, 0},
    {"max-connections", required_argument, nullptr, 0},
    {"max-connections-per-address", required_argument, nullptr, 0},
    {"new-clients-per-hour", required_argument, nullptr, 0},
    {"trusted-proxy", required_argument, nullptr, 0},
    {"allow-origin", required_argument, nullptr, 0},
    {"config", required_argument, nullptr, 0},
    {"help", no_argument, nullptr, 0},
    {"version", no_argument, nullptr, 0},
    {nullptr, 0, nullptr, 0},
};

// The whole text must be the number: "80x" stops short of the end, " 80" and "+80" do not parse,
// and a value too large for long long sets the error. On false, value may still have been
// overwritten, so callers use it only on true.
bool number(const std::string& text, long long minimum, long long maximum, long long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value >= minimum && value <= maximum;
}

// Inner blanks stay, so " a b " becomes "a b". Dropping the carriage return lets files with
// Windows line ends work. Text of blanks alone finds no first character and gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The config file's settings; the error names the line that is not one.
bool readConfig(const std::string& path, std::vector<Setting>& settings, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the config file " + path;
        return false;
    }
    std::string line;
    for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
        // A '#' starts a comment anywhere, even inside a value: "port = 80 # web" leaves "port =
        // 80". Without one, find() gives npos and substr() keeps the whole line.
        const std::string text = trimmed(line.substr(0, line.find('#')));
        if (text.empty()) {
            continue;
        }
        // The first '=' splits the line, so a value may contain more of them, as the parameters of
        // a database URI do.
        const auto equals = text.find('=');
        if (equals == std::string::npos) {
            error = path + ":" + std::to_string(lineNumber) + ": expected \"name = value\"";
            return false;
        }
        // Repeated names are all kept in file order; apply() then lets the last one win.
        settings.push_back({trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))});
    }
    return true;
}

// "*", or a scheme, "://" and a host with an optional port: what a browser sends as Origin.
bool isOrigin(const std::string& value) {
    if (value == "*") {
        return true;
    }
    for (const std::string scheme : {"http://", "https://"}) {
        if (value.starts_with(scheme)) {
            const std::string host = value.substr(scheme.size());
            return !host.empty() && host.find_first_of("/ \t?#") == std::string::npos;
        }
    }
    return false;
}

// Applies one setting; the reason when it is refused.
std::string apply(ServerOptions& options, const Setting& setting) {
    const std::string& name = setting.name;
    const std::string& value = setting.value;
    long long n = 0;
    // Builds the refusal from the same bounds that the branch gave to number(); the two pairs must
    // be changed together. Port "65536" gives "--port wants a whole number from 0 to 65535, not
    // "65536"".
    auto range = [&](long long minimum, long long maximum) {
        return "--" + name + " wants a whole number from " + std::to_string(minimum) + " to " +
               std::to_string(maximum) + ", not \"" + value + "\"";
    };
    if (name == "address" || name == "database") {
        if (value.empty()) {
            return "--" + name + " wants a value";
        }
        (name == "address" ? options.address : options.database) = value;
    } else if (name == "trusted-proxy") {
        const auto proxies = ClientAddress::parseList(value);
        if (!proxies) {
            return "--trusted-proxy wants IP addresses separated by commas, not \"" + value + "\"";
        }
        // Replaces the list instead of extending it: proxies named on the command line discard
        // those from the config file.
        options.http.trustedProxies = *proxies;
    } else if (name == "allow-origin") {
        if (!isOrigin(value)) {
            return "--allow-origin wants \"*\" or an origin like http://games.example:8000, not \"" + value +
                   "\"";
        }
        options.http.allowedOrigin = value;
    } else if (name == "port") {
        if (!number(value, 0, 65535, n)) {
            return range(0, 65535);
        }
        // The range check comes before the cast, here and in the branches below, so the narrower
        // type cannot cut the number short.
        options.port = static_cast<int>(n);
    } else if (name == "threads") {
        if (!number(value, 0, 1024, n)) {
            return range(0, 1024);
        }
        options.threads = static_cast<std::size_t>(n);
    } else if (name == "max-request-bytes") {
        // The upper bound is 16 times 2^20, or 16777216 bytes.
        if (!number(value, 1024, 16LL << 20, n)) {
            return range(1024, 16LL << 20);
        }
        options.http.maxRequestBytes = static_cast<std::size_t>(n);
    } else if (name == "request-timeout") {
        if (!number(value, 1, 3600, n)) {
            return range(1, 3600);
        }
        options.http.requestTimeout = std::chrono::seconds(n);
    } else if (name == "max-connections") {
        if (!number(value, 1, 1000000, n)) {
            return range(1, 1000000);
        }
        options.http.maxConnections = static_cast<std::size_t>(n);
    } else if (name == "max-connections-per-address") {
        if (!number(value, 1, 1000000, n)) {
            return range(1, 1000000);
        }
        options.http.maxConnectionsPerAddress = static_cast<std::size_t>(n);
    } else if (name == "new-clients-per-hour") {
        if (!number(value, 0, 1000000000, n)) {
            return range(0, 1000000000);
        }
        options.newClientsPerHour = static_cast<std::size_t>(n);
    } else {
        // Also reached by "config", "help" and "version" in a config file, since only parse()
        // knows these; one config file therefore cannot name another.
        return "unknown setting \"" + name + "\"";
    }
    return {};
}

} // namespace

// An unset or relative STATE_DIRECTORY falls back to the fixed folder.
std::string ServerOptions::defaultDatabase() {
    const char* state = std::getenv("STATE_DIRECTORY");
    // systemd may list several folders, separated by colons: the first is the service's own.
    std::string folder =
        state && state[0] == '/' ? std::string(state) : std::string("/var/lib/gridbloom-hiscored");
    // "/var/lib/a:/var/lib/b" becomes "/var/lib/a"; without a colon, substr() keeps everything.
    folder = folder.substr(0, folder.find(':'));
    return folder + "/hiscores.sqlite";
}

// Counts the cores this process may run on, not those of the machine: pinned to 2 of 16, it gets
// 2.
std::size_t ServerOptions::usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call fails, for one, when the kernel's CPU mask is larger than cpu_set_t; one core is
    // then assumed, so the result is at least 1.
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<std::size_t>(count) : 1;
}

std::string ServerOptions::usage() {
    // The numbers shown come from a freshly built object, so the help follows the defaults by
    // itself. The database path is computed separately, just as parse() does, and depends on the
    // environment.
    const ServerOptions defaults;
    const HttpSettings& http = defaults.http;
    return "Usage: gridbloom-hiscored [OPTION]...\n"
           "The hiscore server of Gridbloom: answers the game's hiscore exchange over HTTP.\n"
           "\n"
           "  --address ADDR                   address to listen on (default " +
           defaults.address +
           ")\n"
           "  --port N                         port to listen on, 0 picks a free one (default " +
           std::to_string(defaults.port) +
           ")\n"
           "  --database FILE|URI              SQLite file, or postgresql://... for PostgreSQL\n"
           "                                   (default " +
           defaultDatabase() +
           ")\n"
           "  --threads N                      serving threads, 0 for one per usable core (default 0)\n"
           "  --max-request-bytes N            largest request after its header: the body, with any\n"
           "                                   chunk framing, extensions and trailers (default " +
           std::to_string(http.maxRequestBytes) +
           ")\n"
           "  --request-timeout SECONDS        whole request, headers and body, must arrive within\n"
           "                                   this time (default " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(http.requestTimeout).count()) +
           ")\n"
           "  --max-connections N              open connections in total (default " +
           std::to_string(http.maxConnections) +
           ")\n"
           "  --max-connections-per-address N  connections from one address still waiting for their\n"
           "                                   answer, an IPv6 /64 being one address (default " +
           std::to_string(http.maxConnectionsPerAddress) +
           ")\n"
           "  --new-clients-per-hour N         new identities one address (an IPv6 /64) may get in\n"
           "                                   an hour, 0 for no limit (default " +
           std::to_string(defaults.newClientsPerHour) +
           ")\n"
           "  --trusted-proxy ADDR[,ADDR]...   reverse proxies whose X-Forwarded-For names the client\n"
           "                                   (default none)\n"
           "  --allow-origin ORIGIN            a web page's origin (http://host:port, or *) whose\n"
           "                                   browser may exchange across origins (CORS)\n"
           "                                   (default none)\n"
           "  --config FILE                    read \"name = value\" lines with these names first;\n"
           "                                   the command line overrides them (default none)\n"
           "  --help                           show this help and exit\n"
           "  --version                        show the version and exit\n"
           "\n"
           "SIGINT or SIGTERM stops it. The log, one line per request, goes to standard output.\n";
}

// Uses getopt's global state and may reorder argv, so two threads must not parse at once.
ServerOptions ServerOptions::parse(int argc, char** argv) {
    ServerOptions options;
    options.database = defaultDatabase();
    std::vector<Setting> fromCommandLine;
    std::string configFile;
    // Keeps getopt from printing its own messages; the caller gets the text in options.error
    // instead.
    opterr = 0;
    // 0 rather than 1: getopt then also forgets where it was inside a cluster of short options
    // of an earlier command line, which it would otherwise go on reading.
    optind = 0;
    for (;;) {
        int index = -1;
        const int result = getopt_long(argc, argv, "", longOptions, &index);
        if (result == -1) {
            break;
        }
        if (result == '?' || result == ':' || index < 0) {
            options.action = Action::fail;
            // After a long option optind is already past it, so the word before is the culprit:
            // for "--prot 80" it names "--prot".
            const std::string word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
            options.error = "unknown option or missing value: " + word;
            return options;
        }
        // Taken from the table rather than from argv, because getopt_long accepts unique
        // abbreviations: "--po 80" arrives here as "port".
        const std::string name = longOptions[index].name;
        // Returns at once, so what follows is not examined and no config file is read: "--help
        // --bogus" shows the help, while "--bogus --help" fails.
        if (name == "help" || name == "version") {
            options.action = name == "help" ? Action::help : Action::version;
            return options;
        }
        if (name == "config") {
            // Only remembered here, as the file is read after the loop; of several --config
            // options the last counts.
            configFile = optarg;
        } else {
            fromCommandLine.push_back({name, optarg});
        }
    }
    // getopt_long leaves words that are not options from optind on, and this program takes none.
    if (optind < argc) {
        options.action = Action::fail;
        options.error = std::string("unexpected argument: ") + argv[optind];
        return options;
    }
    std::vector<Setting> settings;
    // An empty name, as from "--config=", counts as no config file.
    if (!configFile.empty() && !readConfig(configFile, settings, options.error)) {
        options.action = Action::fail;
        return options;
    }
    // The order decides: "port = 80" in the file and --port 81 on the command line give 81. The
    // file's value is still checked, so a bad one fails even when overridden.
    settings.insert(settings.end(), fromCommandLine.begin(), fromCommandLine.end());
    for (const Setting& setting : settings) {
        // An empty reason means success, so error is empty again after a good run; the first
        // refusal ends the loop.
        options.error = apply(options, setting);
        if (!options.error.empty()) {
            options.action = Action::fail;
            return options;
        }
    }
    return options;
}
