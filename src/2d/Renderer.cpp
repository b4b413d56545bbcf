#include "2d/Renderer.h"
#include "2d/DDRenderer2D.h"
#include "platform/headless/HeadlessDisplay.h"

namespace {
// The display is declared first so that it outlives the renderer drawing into it.
struct Installed {
    HeadlessDisplay fallbackDisplay;
    std::unique_ptr<Renderer> renderer;
};

Installed& installed() {
    static Installed instance;
    return instance;
}
} // namespace

Renderer& Renderer::instance() {
    Installed& current = installed();
    if (!current.renderer) {
        current.renderer = std::make_unique<DDRenderer2D>(current.fallbackDisplay);
    }
    return *current.renderer;
}

Renderer* Renderer::existing() {
    return installed().renderer.get();
}

Renderer& Renderer::install(std::unique_ptr<Renderer> renderer) {
    Installed& current = installed();
    current.renderer.reset();
    current.renderer = std::move(renderer);
    return *current.renderer;
}

void Renderer::destroy() {
    installed().renderer.reset();
}

bool Renderer::reservedQuery(std::int32_t, std::int32_t, std::int32_t) {
    return true;
}

void Renderer::reservedStep() {}

void Renderer::shiftOrigin(std::int32_t dx, std::int32_t dy) {
    originStack_.push_back(origin_);
    origin_ = {origin_.x + dx, origin_.y + dy};
}

void Renderer::restoreOrigin() {
    if (originStack_.empty()) {
        return;
    }
    origin_ = originStack_.back();
    originStack_.pop_back();
}
