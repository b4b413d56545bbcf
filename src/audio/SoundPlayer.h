#pragma once
#include <memory>
#include <string>
#include <vector>

class SoundChannel;
class SoundDevice;
class SoundSource;

// The game's front end to the sound device: plays named effects and opens named music
// streams. A name plays its ".wav" sample when that holds data, otherwise (no file, a broken
// one, or one in a format the mixer cannot play) its ".ogg" stream.
// Without a current device that has an output, nothing plays.
class SoundPlayer {
public:
    // Plays only when a device with an output is current now, and then through whichever
    // device is current at each use.
    SoundPlayer();
    // Destroys every effect channel.
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // The game's player (the one GameApp owns and makes current), or none.
    static SoundPlayer* instance();

    // Plays the effect once at the volume (percent) and pan (0 .. 256); false when nothing can
    // play. Effects that have played out are destroyed first; one still sounding is left alone.
    bool play(const std::string& name, int volume, int pan);
    // A channel with the stream's source, not yet playing; the caller owns it and sets looping,
    // volume and play. None when nothing can play.
    std::unique_ptr<SoundChannel> openStream(const std::string& name);

    std::size_t effectCount() const { return effects_.size(); }

private:
    SoundDevice* device() const;
    std::unique_ptr<SoundSource> makeSource(const std::string& name) const;
    void destroyPlayedOutEffects();

    bool hadDevice_;
    std::vector<std::unique_ptr<SoundChannel>> effects_;
};
