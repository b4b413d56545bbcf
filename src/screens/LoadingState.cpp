/*
 * Reads the names of the animations in the constructor, then works through them as a queue: each
 * update loads from the front for a short time, and an update that finds the queue empty switches
 * to the menu. The progress bar is worked out from the present queue size and the total, which is
 * taken once after reading and must not change later.
 */
#include "screens/LoadingState.h"
#include "2d/Renderer.h"
#include "application/FrameTimer.h"
#include "application/GameApp.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include "media/PreloadCache.h"
#include "screens/MenuState.h"

class LoadingState::Entry : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override {
        if (name == "name") {
            animation = value;
        }
    }
    std::string animation;
};

LoadingState::LoadingState(GameApp& game) : State(game) {
    XmlReader::load("cache.xml", *this);
    total_ = static_cast<std::int32_t>(pending_.size());
}

void LoadingState::setAttribute(const std::string& name, const std::string& value) {
    if (name == "loading.x") {
        progressPosition_.x = values::toInt(value);
    } else if (name == "loading.y") {
        progressPosition_.y = values::toInt(value);
    }
}

int LoadingState::readChild(XmlReader& reader, const std::string& name) {
    if (name == "Cache") {
        return reader.readElement(*this);
    }
    // A temporary entry receives the attributes, so only its name goes into the queue.
    if (name == "Animation") {
        Entry entry;
        const bool read = reader.readElement(entry);
        pending_.push_back(entry.animation);
        return read;
    }
    return Serializable::readChild(reader, name);
}

void LoadingState::update(float) {
    // Checked before loading, so the update that empties the queue does not yet switch and the
    // full bar can still be drawn. An empty list leads to the menu on the first update.
    if (pending_.empty()) {
        game().setState(std::make_unique<MenuState>(game()));
        return;
    }
    // The clock is read after each load, so a slow animation is still finished. With loads of 3
    // ms, three fit: the loop goes on at 6 ms and stops at 9 ms.
    const double start = FrameTimer::secondsNow();
    do {
        PreloadCache::instance().add(std::make_unique<AnimationPlayer>(pending_.front()));
        pending_.pop_front();
    } while (!pending_.empty() && FrameTimer::secondsNow() - start < secondsOfLoadingPerFrame);
}

void LoadingState::draw() {
    logo_.draw();
    Renderer& renderer = Renderer::instance();
    renderer.shiftOrigin(progressPosition_.x, progressPosition_.y);
    // Guards the division below when no animation was listed.
    if (total_ > 0) {
        // A tenth of a second short of the frame boundary, so the full bar shows the last frame
        // instead of wrapping to the first.
        const float loaded = static_cast<float>(total_ - static_cast<std::int32_t>(pending_.size()));
        // The tenth is divided by the total as well: with a length of 2, a total of 4 and all
        // loaded, the time is (2 * 4 - 0.1) / 4 = 1.975.
        progress_.setTime((progress_.length() * loaded - 0.1f) / static_cast<float>(total_));
    } else {
        progress_.setTime(0.0f);
    }
    progress_.draw();
    renderer.restoreOrigin();
}
