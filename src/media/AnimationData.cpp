#include "media/AnimationData.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "media/AnimationFrame.h"
#include <cmath>

AnimationData::AnimationData(const std::string& name) {
    XmlReader::load(name + ".anm", *this);
    picture_.load();
    length_ = delay_ * static_cast<float>(picture_.frameCount());
}

AnimationData::~AnimationData() = default;

void AnimationData::setAttribute(const std::string& name, const std::string& value) {
    if (name == "image") {
        picture_.setFileName(value);
    } else if (name == "delay") {
        delay_ = values::toReal(value);
    } else if (name == "dims") {
        Point dims;
        values::toPoint(value, dims);
        frameWidth_ = dims.x;
        frameHeight_ = dims.y;
    }
}

int AnimationData::readChild(XmlReader& reader, const std::string& name) {
    if (name == "AnimationData") {
        return reader.readElement(*this);
    }
    if (name == "Frame") {
        addFrame(reader);
        return 1;
    }
    return Serializable::readChild(reader, name);
}

// The frame takes the size known when it is read, so "dims" must come before the frames.
void AnimationData::addFrame(XmlReader& reader) {
    AnimationFrame frame;
    reader.readElement(frame);
    const Point corner = frame.position();
    picture_.addRect(Rect{corner.x, corner.y, frameWidth_, frameHeight_});
}

Surface* AnimationData::frameAt(float time) const {
    const auto index = frameIndexAt(time, length_, picture_.frameCount());
    return index ? picture_.frameSurface(*index) : nullptr;
}

// Computed in 32-bit floats like the times themselves, so a time just below a pass boundary
// can round onto the boundary; that position, and any the arithmetic cannot place (overflow,
// infinities, NaN), shows frame 0. Only positions inside 0 .. frameCount are converted to an
// integer, so no conversion is out of range.
std::optional<std::size_t> AnimationData::frameIndexAt(float time, float length, std::size_t frameCount) {
    if (length == 0.0f || frameCount == 0) {
        return std::nullopt;
    }
    const float count = static_cast<float>(frameCount);
    const float wrapped = time - std::floor(time / length) * length;
    const float position = wrapped * (count / length);
    if (!(position >= 0.0f && position < count)) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(position);
    return index < frameCount ? index : 0;
}
