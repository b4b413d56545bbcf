// bench_startup: the time from exec to the first menu frame on the screen, three runs. Starts
// the release game on the current X display (a fresh player: an empty home), watches three
// points of the window that only the menu paints in their final colour (inside the EASY, HARD
// and EXIT plates), and counts from the exec to the first moment from which all three keep the
// colour they have two seconds later. Exit status 77 (skipped) without an X display.
//   bench_startup [GAME-BINARY]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int skipped = 77;
constexpr int runs = 3;
constexpr std::array<std::array<int, 2>, 3> probes = {{{343, 192}, {343, 288}, {343, 432}}};
constexpr auto watchFor = std::chrono::seconds(3);

struct Sample {
    Clock::duration at;
    std::array<unsigned long, probes.size()> colours;
};

// SDL marks its windows with the process that made them.
bool belongsTo(Display* display, Window window, pid_t pid) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (property == None || XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type,
                                               &format, &items, &left, &data) != Success) {
        return false;
    }
    const bool found = data && items == 1 && format == 32 &&
                       *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
    if (data) {
        XFree(data);
    }
    return found;
}

// The game's window among the children of the root (the window manager may have framed it).
std::optional<Window> findGameWindow(Display* display, Window parent, pid_t pid, int depth = 0) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (belongsTo(display, children[i], pid)) {
            found = children[i];
        } else if (depth < 2) {
            found = findGameWindow(display, children[i], pid, depth + 1);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

std::optional<std::array<unsigned long, probes.size()>> readProbes(Display* display, Window window) {
    std::array<unsigned long, probes.size()> colours{};
    for (std::size_t i = 0; i < probes.size(); ++i) {
        XImage* image = XGetImage(display, window, probes[i][0], probes[i][1], 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            return std::nullopt;
        }
        colours[i] = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
    }
    return colours;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// One start of the game; the seconds from exec to the menu, or none.
std::optional<double> measure(Display* display, const std::string& game) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::vector<std::string> variables = {"HOME=" + home.string(), "SDL_AUDIODRIVER=dummy",
                                          std::string("DISPLAY=") + DisplayString(display)};
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        if (!text.starts_with("HOME=") && !text.starts_with("DISPLAY=") &&
            !text.starts_with("SDL_AUDIODRIVER=") && !text.starts_with("XDG_")) {
            variables.push_back(text);
        }
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string program = game;
    char* arguments[] = {program.data(), nullptr};
    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&child, game.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) {
        std::perror("bench_startup: cannot start the game");
        return std::nullopt;
    }
    std::optional<Window> window;
    std::vector<Sample> samples;
    while (Clock::now() - start < watchFor) {
        if (!window) {
            window = findGameWindow(display, DefaultRootWindow(display), child);
        } else if (const auto colours = readProbes(display, *window)) {
            samples.push_back({Clock::now() - start, *colours});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::filesystem::remove_all(home);
    if (samples.empty()) {
        return std::nullopt;
    }
    const auto& final = samples.back().colours;
    auto settled = samples.end();
    while (settled != samples.begin() && std::prev(settled)->colours == final) {
        --settled;
    }
    return std::chrono::duration<double>(settled->at).count();
}
} // namespace

int main(int argc, char** argv) {
    const std::string game = argc > 1 && argv[1][0] != '-' ? argv[1] : GRIDBLOOM_GAME;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_startup: no X display; run it on one, e.g. under Xvfb\n");
        return skipped;
    }
    XSetErrorHandler(ignoreErrors);
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        const std::optional<double> result = measure(display, game);
        if (!result) {
            std::fprintf(stderr, "bench_startup: run %d: the menu never showed\n", run + 1);
            XCloseDisplay(display);
            return 1;
        }
        seconds.push_back(*result);
        std::printf("run %d: exec to the first menu frame %.3f s\n", run + 1, *result);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("exec to menu: min %.3f s, median %.3f s, max %.3f s (goal: under 0.5 s)\n", seconds.front(),
                seconds[seconds.size() / 2], seconds.back());
    XCloseDisplay(display);
    return 0;
}
