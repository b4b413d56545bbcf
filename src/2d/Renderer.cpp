/*
 * Looks up the current renderer in the service slot and holds the fade-in ramp and the nested
 * origin shifts.
 */
#include "2d/Renderer.h"
#include "base/ServiceSlot.h"

Renderer& Renderer::instance() {
    return ServiceSlot<Renderer>::required("no renderer is current");
}

Renderer* Renderer::existing() {
    return ServiceSlot<Renderer>::current();
}

std::int32_t Renderer::fadeInBrightness(float shownSeconds) {
    constexpr float perSecond = 85.0f;
    if (shownSeconds > fadeInSeconds) {
        return fullBrightness;
    }
    // 1.5 seconds gives 127.5, cut to 127; exactly 3 seconds gives 255.
    return static_cast<std::int32_t>(shownSeconds * perSecond);
}

bool Renderer::reservedQuery(std::int32_t, std::int32_t, std::int32_t) {
    return true;
}

void Renderer::reservedStep() {}

void Renderer::shiftOrigin(std::int32_t dx, std::int32_t dy) {
    // Saved before the move, so nested shifts add up and unwind one by one.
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
