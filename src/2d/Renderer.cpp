/*
 * Keeps the single renderer in a function-local static, reached through instance, existing,
 * install and destroy, and holds the fade formula and the origin stack that derived renderers
 * share.
 */
#include "2d/Renderer.h"
#include <stdexcept>

namespace {
std::unique_ptr<Renderer>& installed() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}
} // namespace

Renderer& Renderer::instance() {
    if (!installed()) {
        throw std::logic_error("no renderer is installed");
    }
    return *installed();
}

Renderer* Renderer::existing() {
    return installed().get();
}

Renderer& Renderer::install(std::unique_ptr<Renderer> renderer) {
    // The slot is emptied first, so existing() returns null while the old renderer's destructor
    // runs.
    installed().reset();
    installed() = std::move(renderer);
    return *installed();
}

void Renderer::destroy() {
    installed().reset();
}

std::int32_t Renderer::fadeInBrightness(float shownSeconds) {
    constexpr float perSecond = 85.0f;
    if (shownSeconds > fadeInSeconds) {
        return fullBrightness;
    }
    // 2.5 seconds give 212.5, cut to 212; exactly 3 seconds still come here and give 255.
    return static_cast<std::int32_t>(shownSeconds * perSecond);
}

bool Renderer::reservedQuery(std::int32_t, std::int32_t, std::int32_t) {
    return true;
}

void Renderer::reservedStep() {}

void Renderer::shiftOrigin(std::int32_t dx, std::int32_t dy) {
    // Shifts add up: (10, 5) then (3, 0) from zero gives (13, 5), and one restore returns to (10,
    // 5).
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
