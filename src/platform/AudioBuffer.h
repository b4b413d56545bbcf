#pragma once
#include <cstdint>

// One looping ring of samples that the audio output mixes while it plays. Offsets and sizes are
// in bytes of the ring. Volume and pan are in hundredths of a decibel.
class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;

    // The ring's size in bytes, a whole number of frames.
    virtual int size() const = 0;
    // Write access to [offset, offset + length) of the ring; none when the region is empty,
    // leaves the ring, or a region is already locked. The bytes reach the ring at unlock.
    virtual std::uint8_t* lock(int offset, int length) = 0;
    // Hands the locked region to the ring; false when nothing is locked.
    virtual bool unlock() = 0;
    // Starts playing at the play cursor, wrapping around at the end until stopped; always true.
    virtual bool play() = 0;
    // Stops playing; the cursor stays where it is. Always true.
    virtual bool stop() = 0;
    virtual bool isPlaying() const = 0;
    // Byte offset of the next frame the output will mix, a multiple of the frame size.
    virtual int playCursor() const = 0;
    // Moves the cursor to the start of the frame holding offset; false when offset is outside.
    virtual bool setPlayCursor(int offset) = 0;
    virtual int volume() const = 0;
    // 0 (as recorded) .. -10000 (silence); values outside are clamped. Always true.
    virtual bool setVolume(int hundredths) = 0;
    virtual int pan() const = 0;
    // -10000 (left only) .. 10000 (right only): the side away from the pan is attenuated by the
    // pan's size; values outside are clamped. Always true.
    virtual bool setPan(int hundredths) = 0;
    virtual int frequency() const = 0;
    // Frames per second the ring is played at (its format's rate at creation); false, changing
    // nothing, outside 100 .. 200000.
    virtual bool setFrequency(int hertz) = 0;
};
