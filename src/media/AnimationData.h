#pragma once
#include "io/Serializable.h"
#include "media/Image.h"
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class Surface;

// A loaded animation: equally long frames of one size cut from one picture, read from
// name + ".anm". Shared through the animation registry; players hold their own time.
class AnimationData : public Serializable {
public:
    // Reads name + ".anm" and loads its picture; a missing or broken file leaves an animation
    // without frames that never shows anything.
    explicit AnimationData(const std::string& name);
    ~AnimationData() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    // The frame to show at a time in seconds (any time: the animation loops, negative times
    // count back from the end of a pass), or none when the animation has no length.
    Surface* frameAt(float time) const;
    // Seconds of one pass: delay x frame count.
    float length() const { return length_; }
    float delay() const { return delay_; }
    std::int32_t frameWidth() const { return frameWidth_; }
    std::int32_t frameHeight() const { return frameHeight_; }
    const Image& picture() const { return picture_; }

    // The frame number for a time, for a pass of the given length over frameCount frames;
    // none when the length is 0 or there are no frames. Whatever the inputs (huge or
    // non-finite times, negative or non-finite lengths) the result is below frameCount.
    static std::optional<std::size_t> frameIndexAt(float time, float length, std::size_t frameCount);

private:
    void addFrame(XmlReader& reader);

    Image picture_;
    float delay_ = 0.0f;
    std::int32_t frameWidth_ = 0;
    std::int32_t frameHeight_ = 0;
    float length_ = 0.0f;
};
