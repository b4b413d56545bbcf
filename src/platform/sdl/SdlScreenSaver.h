#pragma once
#include <SDL.h>

// The screen saver and the display's power saving, for the whole process: held off while the
// game fills the screen, let run while it is one window among others. SDL would hold them off
// from the start of its video: the window system tells it not to before video starts.
class SdlScreenSaver {
public:
    // Holds the screen saver off, or lets it run again; the window names the display's
    // connection. Where the system has no screen saver SDL can reach, nothing happens.
    static void holdOff(bool held, SDL_Window* window);
};
