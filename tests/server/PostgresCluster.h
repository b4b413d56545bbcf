#pragma once
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <libpq-fe.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A private PostgreSQL cluster in a temporary folder, started on first use and stopped when the
// test program ends. It listens only on a socket in its folder. PostgreSQL refuses to run as
// root, so under root its programs run as the unprivileged user "nobody".
class PostgresCluster {
public:
    static PostgresCluster& shared() {
        static PostgresCluster cluster;
        return cluster;
    }

    // False when the cluster could not be started; why() says what failed.
    bool running() const { return running_; }
    const std::string& why() const { return why_; }

    // A new empty database, as the address the server takes.
    std::string newDatabase() {
        const std::string name = "t" + std::to_string(++databases_);
        PGconn* admin = PQconnectdb(address("postgres").c_str());
        PQclear(PQexec(admin, ("CREATE DATABASE " + name).c_str()));
        PQfinish(admin);
        return address(name);
    }

    std::string address(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + folder_.string() + "&port=" + std::to_string(port) +
               "&user=gridbloom";
    }

    ~PostgresCluster() {
        if (running_) {
            run({bin("pg_ctl"), "-D", data(), "-m", "immediate", "-w", "stop"});
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    static constexpr int port = 5432;
    static constexpr uid_t nobody = 65534;

    PostgresCluster() {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() / ("gridbloom-pg-" + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        if (geteuid() == 0 && chown(folder_.c_str(), nobody, nobody) != 0) {
            why_ = "cannot give the cluster's folder to nobody";
            return;
        }
        if (!run({bin("initdb"), "-D", data(), "-A", "trust", "-U", "gridbloom", "-E", "UTF8", "--locale=C",
                  "--no-sync"})) {
            why_ = "initdb failed (" + (folder_ / "log").string() + ")";
            return;
        }
        const std::string settings = "-c listen_addresses='' -c unix_socket_directories='" +
                                     folder_.string() + "' -p " + std::to_string(port) +
                                     " -c fsync=off -c max_connections=200";
        running_ = run({bin("pg_ctl"), "-D", data(), "-l", (folder_ / "server.log").string(), "-o", settings,
                        "-w", "start"});
        if (!running_) {
            why_ = "pg_ctl start failed (" + (folder_ / "server.log").string() + ")";
        }
    }

    static std::string bin(const std::string& program) {
        return std::string(GRIDBLOOM_PG_BIN) + "/" + program;
    }
    std::string data() const { return (folder_ / "data").string(); }

    // Runs the program to its end, as nobody when this is root; true for exit status 0.
    bool run(std::vector<std::string> words) const {
        if (geteuid() == 0) {
            words.insert(words.begin(),
                         {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (folder_ / "log").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0666);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        int status = -1;
        return spawned && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::filesystem::path folder_;
    bool running_ = false;
    std::string why_;
    std::atomic<int> databases_{0};
};
