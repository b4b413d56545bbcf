#pragma once
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// The hiscore server binary running on a free loopback port with its own database file, for
// as long as this object lives.
class ServerProcess {
public:
    // Extra words are passed on as options, after the port and the database.
    explicit ServerProcess(const std::string& database, const std::vector<std::string>& options = {}) {
        int output[2];
        if (pipe(output) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        std::vector<std::string> words = {GRIDBLOOM_HISCORED, "--port", "0", "--database", database};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GRIDBLOOM_HISCORED, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        output_ = fdopen(output[0], "r");
        // The first line names the address: "TIME gridbloom-hiscored listening on 127.0.0.1:PORT".
        char line[256] = {};
        if (output_ && std::fgets(line, sizeof line, output_)) {
            const std::string text = line;
            const auto colon = text.rfind(':');
            port_ = colon == std::string::npos ? 0 : std::stoi(text.substr(colon + 1));
        }
        // The log is read as it comes: a full pipe would stop the server at its next line.
        if (output_) {
            reader_ = std::thread([this] {
                char buffer[4096];
                for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output_)) > 0;) {
                    log_.append(buffer, got);
                }
            });
        }
    }

    ~ServerProcess() { stop(); }

    // Ends the server and waits for it; its exit status.
    int stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // A server that does not stop within five seconds is killed, so no test hangs on it.
            for (int waited = 0; waitpid(pid_, &status_, WNOHANG) == 0; ++waited) {
                if (waited == 500) {
                    kill(pid_, SIGKILL);
                }
                usleep(10000);
            }
            pid_ = -1;
        }
        finishLog();
        return status_;
    }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // Ends the server at once, as a crash would, and waits for it.
    void kill9() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
        finishLog();
    }
    // What the server wrote after its first line, once it has stopped.
    const std::string& log() const { return log_; }

private:
    // The server has ended: the reader meets the end of its output.
    void finishLog() {
        if (reader_.joinable()) {
            reader_.join();
        }
        if (output_) {
            std::fclose(output_);
            output_ = nullptr;
        }
    }

    pid_t pid_ = -1;
    int port_ = 0;
    int status_ = -1;
    std::FILE* output_ = nullptr;
    std::string log_;
    std::thread reader_;
};

// What a run of the server binary to its end printed, and its exit status.
struct ServerRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the server binary with the options to its end (killed after ten seconds, so no test hangs);
// its output passes through files in the current folder.
inline ServerRun runServer(const std::vector<std::string>& options) {
    std::vector<std::string> words = {GRIDBLOOM_HISCORED};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "run.err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ServerRun run;
    pid_t pid = -1;
    if (posix_spawn(&pid, GRIDBLOOM_HISCORED, &actions, nullptr, argv.data(), environ) == 0) {
        int waited = 0;
        while (waitpid(pid, &run.status, WNOHANG) == 0) {
            if (++waited == 1000) {
                kill(pid, SIGKILL);
            }
            usleep(10000);
        }
        run.status = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    auto slurp = [](const char* path) {
        std::string text;
        if (std::FILE* file = std::fopen(path, "rb")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
                text.append(buffer, got);
            }
            std::fclose(file);
        }
        return text;
    };
    run.out = slurp("run.out");
    run.err = slurp("run.err");
    return run;
}
