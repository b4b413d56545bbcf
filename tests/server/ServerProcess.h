#pragma once
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// Where the server's output goes: a stream of its own, or one it is told (by JOURNAL_STREAM, as a
// service manager tells it) is the system's journal.
enum class ServerOutput { plain, journal };

// The test's environment for the server, with JOURNAL_STREAM naming the open file (its device and
// inode) when the output is the journal's, and without JOURNAL_STREAM otherwise.
class ServerEnvironment {
public:
    ServerEnvironment(ServerOutput output, int descriptor) {
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::strncmp(*variable, "JOURNAL_STREAM=", 15) != 0) {
                variables_.emplace_back(*variable);
            }
        }
        struct stat file {};
        if (output == ServerOutput::journal && fstat(descriptor, &file) == 0) {
            variables_.push_back("JOURNAL_STREAM=" + std::to_string(file.st_dev) + ":" +
                                 std::to_string(file.st_ino));
        }
        for (std::string& variable : variables_) {
            pointers_.push_back(variable.data());
        }
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> variables_;
    std::vector<char*> pointers_;
};

// The hiscore server binary running on a free loopback port with its own database file, for
// as long as this object lives. Its standard output is read here; for the journal, standard error
// goes there too, as systemd gives a service one stream for both.
class ServerProcess {
public:
    // Extra words are passed on as options, after the port and the database.
    explicit ServerProcess(const std::string& database, const std::vector<std::string>& options = {},
                           ServerOutput to = ServerOutput::plain) {
        int output[2];
        if (pipe(output) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (to == ServerOutput::journal) {
            posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
        }
        posix_spawn_file_actions_addclose(&actions, output[0]);
        ServerEnvironment environment(to, output[1]);
        std::vector<std::string> words = {GRIDBLOOM_HISCORED, "--port", "0", "--database", database};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, GRIDBLOOM_HISCORED, &actions, nullptr, argv.data(), environment.get()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        output_ = fdopen(output[0], "r");
        // The first line names the address: "TIME gridbloom-hiscored listening on 127.0.0.1:PORT".
        char line[256] = {};
        if (output_ && std::fgets(line, sizeof line, output_)) {
            firstLine_ = line;
            const auto colon = firstLine_.rfind(':');
            port_ = colon == std::string::npos ? 0 : std::stoi(firstLine_.substr(colon + 1));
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
    // The line that names the address served.
    const std::string& firstLine() const { return firstLine_; }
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
    std::string firstLine_;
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
// its output passes through files in the current folder. For the journal, JOURNAL_STREAM names
// the file of standard error.
inline ServerRun runServer(const std::vector<std::string>& options, ServerOutput to = ServerOutput::plain) {
    std::vector<std::string> words = {GRIDBLOOM_HISCORED};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int out = open("run.out", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open("run.err", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    ServerEnvironment environment(to, err);
    ServerRun run;
    pid_t pid = -1;
    if (out >= 0 && err >= 0 &&
        posix_spawn(&pid, GRIDBLOOM_HISCORED, &actions, nullptr, argv.data(), environment.get()) == 0) {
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
    close(out);
    close(err);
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
