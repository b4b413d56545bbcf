/*
 * Opens the game's one window and turns its events into calls on the input dispatcher and the
 * application. The constructor takes the instance lock and then opens the window; a failure is
 * kept in failure_ for the caller to check. After that messageLoop() repeats frame(), which
 * empties the event queue and then ticks the application once. The loop ends when the application
 * agrees to a close request or asks to quit.
 */
#include "application/WindowShell.h"
#include "2d/Renderer.h"
#include "application/Application.h"
#include "base/Picture.h"
#include "input/InputDispatcher.h"
#include "io/Logger.h"
#include "media/Bitmap.h"
#include "platform/Platform.h"
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
// Pointer positions are measured against the picture's size, not the window's current one, which
// the player can change.
constexpr int clientWidth = picture::width;
constexpr int clientHeight = picture::height;
constexpr int idleMilliseconds = 10;
} // namespace

WindowShell::WindowShell(Application& application, Platform& platform)
    : application_(application), platform_(platform) {
    // The lock comes first, so that a second copy returns before it opens a window or logs
    // anything.
    if (!platform_.instanceLock->acquire(instanceName)) {
        failure_ = StartFailure::AlreadyRunning;
        // The running copy keeps its window and its log; this one only says why it ends.
        std::fputs("Gridbloom is already running.\n", stderr);
        return;
    }
    if (!platform_.window->open(caption)) {
        failure_ = StartFailure::NoWindow;
        // Without a window nobody could see or close the game: say why and stop.
        std::string why = platform_.window->openFailure();
        if (why.empty()) {
            why = "is a display available?";
        }
        Logger::error() << "Cant create the game window: " << why << "\n";
        std::fputs(("Gridbloom cannot start: no window can be opened: " + why + "\n").c_str(), stderr);
    }
    Logger::located(Logger::info(), ".\\src\\application\\Win32Application", 29, "Application started");
}

int WindowShell::exitStatus() const {
    // A second copy ends with 0, since the game is already there for the player; only a missing
    // window counts as an error here.
    return failure_ == StartFailure::NoWindow ? 1 : 0;
}

void WindowShell::showIcon(const std::string& pictureName) {
    // A picture that cannot be loaded leaves the window's icon as it was.
    const std::optional<Bitmap> picture = Bitmap::load(pictureName);
    if (!picture) {
        return;
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(picture->width()) * picture->height());
    for (std::int32_t y = 0; y < picture->height(); ++y) {
        for (std::int32_t x = 0; x < picture->width(); ++x) {
            const std::uint8_t* bgr = picture->pixel(x, y);
            // Pure magenta marks the transparent parts and becomes 0. Any other pixel is made
            // opaque, with its bytes reordered from blue, green, red to alpha, red, green, blue:
            // 0x10, 0x20, 0x30 becomes 0xFF302010.
            const bool key = bgr[0] == 255 && bgr[1] == 0 && bgr[2] == 255;
            pixels.push_back(key ? 0u
                                 : 0xFF000000u | (std::uint32_t{bgr[2]} << 16) |
                                       (std::uint32_t{bgr[1]} << 8) | bgr[0]);
        }
    }
    platform_.window->setIcon(picture->width(), picture->height(), pixels);
}

void WindowShell::messageLoop() {
    while (frame()) {
        // The pause follows each frame that lets the loop go on, so the game does not keep a
        // processor busy; it also holds the rate below about 100 frames a second.
        platform_.clock->sleepMilliseconds(idleMilliseconds);
    }
}

bool WindowShell::frame() {
    // After an accepted close or a quit among the events, no further tick runs.
    if (!handleEvents()) {
        return false;
    }
    application_.tick();
    return !application_.quitRequested();
}

bool WindowShell::handleEvents() {
    WindowEvent event;
    // Both flags are checked again before each poll, so events queued behind an accepted close or
    // a quit are not handed to the game.
    while (!closed_ && !application_.quitRequested() && platform_.window->pollEvent(event)) {
        handle(event);
    }
    return !closed_ && !application_.quitRequested();
}

void WindowShell::handle(const WindowEvent& event) {
    switch (event.kind) {
    case WindowEvent::Kind::Key:
        InputDispatcher::instance().keyEvent(event.keyCode, event.down, event.modifiers);
        break;
    case WindowEvent::Kind::Text:
        InputDispatcher::instance().textEvent(event.text);
        break;
    case WindowEvent::Kind::Mouse:
        // The system's arrow is shown or hidden before the game hears of the move. Clicks and the
        // wheel leave the arrow as it is.
        if (event.mouse == MouseEventKind::Move) {
            pointerMoved(event.position.x, event.position.y);
        }
        InputDispatcher::instance().mouseEvent(event.mouse, event.position, clientWidth, clientHeight,
                                               event.wheel);
        break;
    case WindowEvent::Kind::MouseLeft:
        application_.mouseLeft();
        break;
    case WindowEvent::Kind::FocusLost:
        application_.focusLost();
        break;
    case WindowEvent::Kind::Minimised:
    case WindowEvent::Kind::Restored:
        application_.windowMinimised(event.kind == WindowEvent::Kind::Minimised);
        break;
    case WindowEvent::Kind::CloseRequested:
        // A refusal leaves closed_ false, so the loop goes on and a later request asks again.
        closed_ = application_.mayClose();
        break;
    case WindowEvent::Kind::Gamepad:
        InputDispatcher::instance().gamepadButton(event.button, event.down);
        break;
    case WindowEvent::Kind::GamepadAdded:
        Logger::info() << "Game controller " << event.gamepad << " connected: " << event.text << "\n";
        break;
    case WindowEvent::Kind::GamepadRemoved:
        Logger::info() << "Game controller " << event.gamepad << " disconnected\n";
        break;
    case WindowEvent::Kind::ToggleFullscreen:
        // The mode changes first, because findPointer() and pointerMoved() both ask the renderer
        // whether it is windowed now.
        Renderer::instance().toggleWindowed();
        findPointer();
        break;
    }
}

void WindowShell::findPointer() {
    // The window changed under a pointer that stands still, which reports no motion: the game's
    // own pointer goes where the pointer is now. Back in a window the pointer may be anywhere on
    // the desktop; there the game's own waits for it to come back.
    if (const std::optional<Point> pointer = platform_.window->pointerOverClientArea()) {
        pointerMoved(pointer->x, pointer->y);
        InputDispatcher::instance().mouseEvent(MouseEventKind::Move, *pointer, clientWidth, clientHeight, 0);
    } else if (Renderer::instance().isWindowed()) {
        application_.mouseLeft();
    }
}

void WindowShell::pointerMoved(int x, int y) {
    // The game draws its own pointer over the client area; outside it, in a window, the arrow.
    const bool outside = x < 0 || y < 0 || x > clientWidth || y > clientHeight;
    // In full screen the arrow stays hidden wherever the pointer is: x = -1 shows it in a window
    // only.
    const bool showArrow = outside && Renderer::instance().isWindowed();
    // The window is called only when the answer changes, not on every motion event;
    // systemCursorShown_ must therefore match what the window was last told.
    if (showArrow != systemCursorShown_) {
        platform_.window->showSystemCursor(showArrow);
        systemCursorShown_ = showArrow;
    }
}
