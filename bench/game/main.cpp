// bench_game: the release game itself on the current X display, as a player meets it (a fresh
// player: an empty home; SDL's dummy audio).
//   - exec to the first menu frame on the screen, three starts;
//   - CPU of the game while idle on the menu and on an easy board in a window, and on the board
//     in full screen (the process's own counters, over a window of seconds);
//   - resident memory on the board in a window;
//   - Alt+Enter: from the key press to the first full-screen frame on the screen;
//   - resident memory at the end;
//   - a bot playing levels with mouse clicks for BENCH_GAME_BOT_MINUTES minutes (default 1; 0
//     leaves it out), in a game of its own: it turns tiles at random, gives up, starts the next
//     level, and every fourth level goes back to the menu for the next mode. Resident memory is
//     sampled every 30 s from the board on, and its growth reported.
// A frame counts as on the screen once three points of the picture (inside the menu's plates;
// on the board, still parts of it) hold the colours they keep afterwards. Exit status 77
// (skipped) without a display.
//   bench_game [GAME-BINARY] [SECONDS-PER-CPU-WINDOW]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int skipped = 77;
constexpr int starts = 3;
// Picture positions: inside the EASY, HARD and EXIT plates of the menu; the EASY plate.
constexpr std::array<std::array<int, 2>, 3> menuProbes = {{{343, 192}, {343, 288}, {343, 432}}};
constexpr std::array<int, 2> easyPlate = {343, 192};
constexpr auto settleFor = std::chrono::milliseconds(1500);

// What the bot clicks: the menu's four mode plates, the buttons beside the board, the exit
// question's yes, the hiscore entry's OK (in case a level gets solved by chance).
constexpr std::array<std::array<int, 2>, 4> modePlates = {{{343, 192}, {343, 240}, {343, 288}, {343, 336}}};
constexpr std::array<int, 2> againButton = {560, 267};
constexpr std::array<int, 2> giveUpButton = {560, 303};
constexpr std::array<int, 2> menuButton = {560, 375};
constexpr std::array<int, 2> yesButton = {180, 270};
constexpr std::array<int, 2> entryOkButton = {396, 416};
// The tiles each mode's levels can reach, first and last column (and row) of the 15 x 15 board.
constexpr std::array<std::array<int, 2>, 4> modeWindows = {{{5, 9}, {2, 12}, {0, 14}, {0, 14}}};
constexpr int tilePixels = 32;
constexpr int leftButton = 1;
constexpr int rightButton = 3;
constexpr int tileClicksPerLevel = 100;
constexpr auto betweenTileClicks = std::chrono::milliseconds(150);
constexpr auto betweenRssSamples = std::chrono::seconds(30);

using Colours = std::array<unsigned long, menuProbes.size()>;

struct Sample {
    Clock::duration at;
    Colours colours;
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

// Where a picture position shows in the window: the picture is letterboxed into it.
std::array<int, 2> inWindow(Display* display, Window window, std::array<int, 2> at) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const int width = std::min(attributes.width, attributes.height * 640 / 480);
    const int height = width * 480 / 640;
    return {(attributes.width - width) / 2 + at[0] * width / 640,
            (attributes.height - height) / 2 + at[1] * height / 480};
}

std::optional<Colours> readProbes(Display* display, Window window) {
    Colours colours{};
    for (std::size_t i = 0; i < menuProbes.size(); ++i) {
        const auto [x, y] = inWindow(display, window, menuProbes[i]);
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            return std::nullopt;
        }
        colours[i] = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
    }
    return colours;
}

// Watches the probes from a moment on; returns the time from that moment to the first sample
// from which they keep their final colours, once they kept them for settleFor.
std::optional<double> secondsUntilSettled(Display* display, Window window, Clock::time_point from,
                                          std::chrono::seconds longest = std::chrono::seconds(5)) {
    std::vector<Sample> samples;
    while (Clock::now() - from < longest) {
        if (const auto colours = readProbes(display, window)) {
            if (samples.empty() || samples.back().colours != *colours) {
                samples.push_back({Clock::now() - from, *colours});
            } else if (Clock::now() - from - samples.back().at > settleFor) {
                return std::chrono::duration<double>(samples.back().at).count();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

class Game {
public:
    Game(Display* display, const std::string& binary) : display_(display) {
        home_ = std::filesystem::temp_directory_path() / ("bench_game_" + std::to_string(getpid()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        std::vector<std::string> variables = {"HOME=" + home_.string(), "SDL_AUDIODRIVER=dummy",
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
        std::string program = binary;
        char* arguments[] = {program.data(), nullptr};
        started_ = Clock::now();
        if (posix_spawn(&pid_, binary.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) {
            pid_ = 0;
        }
    }
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(home_);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Seconds from exec to the menu on the screen.
    std::optional<double> waitForMenu() {
        while (!window_ && pid_ > 0 && Clock::now() - started_ < std::chrono::seconds(5)) {
            window_ = findGameWindow(display_, DefaultRootWindow(display_), pid_);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return window_ ? secondsUntilSettled(display_, *window_, started_) : std::nullopt;
    }

    // A click at a picture position; by default the pointer then leaves the picture, so no
    // hover highlight stays on what is measured.
    void click(std::array<int, 2> at, unsigned int button = leftButton, bool pointerLeaves = true) {
        const auto [x, y] = inWindow(display_, *window_, at);
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        XTranslateCoordinates(display_, *window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
        if (pointerLeaves) {
            XTestFakeMotionEvent(display_, -1, 0, 0, CurrentTime);
        }
        XFlush(display_);
    }

    // Seconds from the key press to the first full-screen frame on the screen.
    std::optional<double> pressAltEnter() {
        XSetInputFocus(display_, *window_, RevertToParent, CurrentTime);
        const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
        const KeyCode enter = XKeysymToKeycode(display_, XK_Return);
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display_, alt, True, CurrentTime);
        XTestFakeKeyEvent(display_, enter, True, CurrentTime);
        XTestFakeKeyEvent(display_, enter, False, CurrentTime);
        XTestFakeKeyEvent(display_, alt, False, CurrentTime);
        XFlush(display_);
        const Screen* screen = DefaultScreenOfDisplay(display_);
        while (Clock::now() - pressed < std::chrono::seconds(3)) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display_, *window_, &attributes);
            if (attributes.width == WidthOfScreen(screen) && attributes.height == HeightOfScreen(screen)) {
                // Settled within the first full-screen frames: the time it was first seen.
                return secondsUntilSettled(display_, *window_, pressed);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

    // Percent of one core the game used over the window of seconds.
    double cpuPercent(int seconds) const {
        const double before = cpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        return (cpuSeconds() - before) * 100.0 / seconds;
    }

    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    double residentMegabytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:")) {
                return std::stod(line.substr(6)) / 1024.0;
            }
        }
        return 0;
    }

private:
    double cpuSeconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command, which may hold spaces, in parentheses.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14 || i == 15) {
                ticks += std::stod(field);
            }
        }
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    Display* display_;
    std::filesystem::path home_;
    pid_t pid_ = 0;
    Clock::time_point started_;
    std::optional<Window> window_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Idle CPU on the menu and the board, the switch to full screen and the memory, in one game.
bool idleAndSwitch(Display* display, const std::string& binary, int seconds) {
    Game game(display, binary);
    if (!game.waitForMenu()) {
        std::fprintf(stderr, "bench_game: the menu never showed\n");
        return false;
    }
    std::printf("idle CPU, menu in a window: %.2f %% of a core over %d s (goal at most 5 %%)\n",
                game.cpuPercent(seconds), seconds);
    game.click(easyPlate);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("idle CPU, easy board in a window: %.2f %% of a core over %d s (goal at most 5 %%)\n",
                game.cpuPercent(seconds), seconds);
    std::printf("resident memory on the board in a window: %.1f MB (goal at most 40 MB)\n",
                game.residentMegabytes());
    const std::optional<double> switched = game.pressAltEnter();
    if (switched) {
        std::printf("Alt+Enter to the first full-screen frame: %.3f s\n", *switched);
    } else {
        std::printf("Alt+Enter: no full screen on this display\n");
    }
    // The full screen fades in for three seconds first.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    std::printf("idle CPU, easy board in full screen: %.2f %% of a core over %d s (goal at most 8 %%)\n",
                game.cpuPercent(seconds), seconds);
    std::printf("resident memory at the end: %.1f MB\n", game.residentMegabytes());
    return true;
}

// One level as the bot plays it: tiles of the mode's window turned at random, then the solution
// shown and the next level started; every fourth level ends in the menu, from where the next
// mode starts (easy first, then normal, hard, expert and round again).
void playLevel(Game& game, std::mt19937& random, int level) {
    const auto [first, last] = modeWindows[static_cast<std::size_t>(level / 4) % modeWindows.size()];
    std::uniform_int_distribution<int> anyCell(first, last);
    for (int i = 0; i < tileClicksPerLevel; ++i) {
        const std::array<int, 2> tile = {anyCell(random) * tilePixels + tilePixels / 2,
                                         anyCell(random) * tilePixels + tilePixels / 2};
        game.click(tile, random() % 2 == 0 ? leftButton : rightButton, false);
        std::this_thread::sleep_for(betweenTileClicks);
    }
    game.click(entryOkButton, leftButton, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    game.click(giveUpButton, leftButton, false);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (level % 4 != 3) {
        game.click(againButton, leftButton, false);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return;
    }
    game.click(menuButton, leftButton, false);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    game.click(yesButton, leftButton, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    game.click(modePlates[static_cast<std::size_t>(level / 4 + 1) % modePlates.size()], leftButton, false);
    std::this_thread::sleep_for(std::chrono::seconds(2));
}

// The bot's run in a game of its own; false when the game did not last it.
bool botRun(Display* display, const std::string& binary, double minutes) {
    Game game(display, binary);
    if (!game.waitForMenu()) {
        std::fprintf(stderr, "bench_game: bot run: the menu never showed\n");
        return false;
    }
    game.click(easyPlate);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Clock::time_point start = Clock::now();
    const auto length =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60));
    // Sampled on a thread of its own, which only reads /proc, so the samples keep their times
    // whatever the bot is doing.
    std::vector<double> samples;
    std::thread sampler([&] {
        for (Clock::time_point at = start; at <= start + length; at += betweenRssSamples) {
            std::this_thread::sleep_until(at);
            samples.push_back(game.residentMegabytes());
        }
    });
    std::mt19937 random(20);
    int levels = 0;
    while (Clock::now() - start < length && game.running()) {
        playLevel(game, random, levels++);
    }
    sampler.join();
    if (!game.running()) {
        std::fprintf(stderr, "bench_game: bot run: the game ended during the run\n");
        return false;
    }
    std::printf("bot run, %.1f min, %d levels by mouse clicks: resident memory every %d s:", minutes, levels,
                static_cast<int>(betweenRssSamples.count()));
    for (const double sample : samples) {
        std::printf(" %.1f", sample);
    }
    const double largest = *std::max_element(samples.begin(), samples.end());
    std::printf(
        " MB\nbot run: first %.1f MB, last %.1f MB, most %.1f MB, growth %+.1f MB (goal at most 40 MB, "
        "no growth)\n",
        samples.front(), samples.back(), largest, samples.back() - samples.front());
    // The first tiles turned allocate once what turning needs (most of the growth, within
    // seconds); a leak shows as growth after the first minute.
    const auto minute = static_cast<std::size_t>(std::chrono::minutes(1) / betweenRssSamples);
    if (samples.size() > minute + 1) {
        std::printf("bot run: growth from the first minute on %+.1f MB\n", samples.back() - samples[minute]);
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    const std::string binary = argc > 1 && argv[1][0] != '-' ? argv[1] : GRIDBLOOM_GAME;
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_game: no X display; run it on one, e.g. under Xvfb\n");
        return skipped;
    }
    XSetErrorHandler(ignoreErrors);
    std::vector<double> startSeconds;
    for (int start = 0; start < starts; ++start) {
        Game game(display, binary);
        const std::optional<double> menu = game.waitForMenu();
        if (!menu) {
            std::fprintf(stderr, "bench_game: start %d: the menu never showed\n", start + 1);
            return 1;
        }
        startSeconds.push_back(*menu);
    }
    std::printf("exec to the first menu frame: %.3f s, %.3f s, %.3f s (median %.3f s; goal under 0.5 s)\n",
                startSeconds[0], startSeconds[1], startSeconds[2], median(startSeconds));

    if (!idleAndSwitch(display, binary, seconds)) {
        return 1;
    }
    const char* botMinutes = std::getenv("BENCH_GAME_BOT_MINUTES");
    const double minutes = botMinutes ? std::atof(botMinutes) : 1.0;
    const bool botPlayed = minutes <= 0 || botRun(display, binary, minutes);
    XCloseDisplay(display);
    return botPlayed ? 0 : 1;
}
