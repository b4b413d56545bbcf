#pragma once
#include "http/HttpSettings.h"
#include <cstddef>
#include <string>
#include <vector>

// The operator's settings of gridbloom-hiscored: long options, and the same names in an optional
// config file ("name = value" lines, "#" comments) that the command line overrides.
struct ServerOptions {
    enum class Action { serve, help, version, fail };

    std::string address = "127.0.0.1";
    int port = 8080;
    std::string database;
    std::size_t threads = 0;
    std::size_t newClientsPerHour = 20;
    HttpSettings http;

    Action action = Action::serve;
    // Why the options were refused, when action is fail.
    std::string error;

    // Reads the command line (and the config file it names).
    static ServerOptions parse(int argc, char** argv);
    // The --help text, with every option's default.
    static std::string usage();
    // The database when none is given: "hiscores.sqlite" in the service's state folder
    // ($STATE_DIRECTORY, else /var/lib/gridbloom-hiscored): an absolute path whatever the
    // working folder.
    static std::string defaultDatabase();
    // The cores this process may run on (its affinity), at least 1.
    static std::size_t usableCores();
};
