#pragma once
#include "base/ServiceSlot.h"
#include <memory>

class AnimationData;
class Display;
class FileSystem;
class FontData;
class FrameTimer;
class HiScoreSync;
class InputDispatcher;
class Logger;
class PreloadCache;
class Renderer;
class Sample;
class SoundDevice;
template <typename Resource> class ResourceRegistry;
struct Platform;

// The process-wide services of one run: the log, the file system, the input dispatcher, the sound
// device, the frame timer, the renderer, the tables of loaded media and the hiscores. Each is
// made current for as long as this owns it, and code reaches it through its own accessor
// (Logger::info(), FileSystem::instance(), Renderer::instance(), ...). The game makes one set,
// before its window; a test makes a fresh set for each case.
class Services {
public:
    // The log (in the platform's log folder; its file is made by the first message), the file
    // system without folders, the input dispatcher, the frame timer on the platform's clock and
    // the media tables. The devices come later, once the window is up; the hiscores at first use.
    explicit Services(Platform& platform);
    // Ends everything in a fixed order (see the definition).
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The sound device on the platform's audio output, mixed by its own thread or, when the
    // platform says so, by whoever drives the frames.
    SoundDevice& startSound();
    // The software renderer, presenting to a display the platform makes for the window.
    Renderer& startRenderer();
    // The hiscores, made at their first use (the first hiscore screen, or the end of a level),
    // with the server that "HiScoreSync.xml" names.
    HiScoreSync& hiscores();
    // For a copy of the game that found another one running: the log is that copy's, and these
    // services end without writing to it.
    void leaveTheLogAlone() { logLeftAlone_ = true; }

private:
    Platform& platform_;
    // In the reverse of the order the destructor ends them in.
    std::unique_ptr<Display> display_;
    ServiceSlot<Renderer> renderer_;
    ServiceSlot<FrameTimer> timer_;
    ServiceSlot<SoundDevice> sound_;
    ServiceSlot<InputDispatcher> input_;
    ServiceSlot<FileSystem> files_;
    ServiceSlot<Logger> log_;
    ServiceSlot<ResourceRegistry<Sample>> samples_;
    ServiceSlot<ResourceRegistry<FontData>> fonts_;
    ServiceSlot<ResourceRegistry<AnimationData>> animations_;
    ServiceSlot<PreloadCache> preloaded_;
    ServiceSlot<HiScoreSync> hiscores_;
    bool logLeftAlone_ = false;
};
