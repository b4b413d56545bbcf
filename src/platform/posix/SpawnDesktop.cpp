#include "platform/posix/SpawnDesktop.h"
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

void SpawnDesktop::showMessageBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
}

bool SpawnDesktop::openDocument(const std::string& text) {
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), const_cast<char*>(text.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    // xdg-open hands the document over and returns quickly; reap it so no zombie is left.
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
