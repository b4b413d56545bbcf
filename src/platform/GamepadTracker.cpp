/*
 * Turns gamepad buttons and stick positions into press and release events. Both button and stick
 * go through hold, which keeps one record per gamepad and button in held_, while leaning_
 * remembers which ways a stick is pushed. Times passed as now must come from one clock, since
 * repeats compares its own with those hold stored.
 */
#include "platform/GamepadTracker.h"
#include <array>

namespace {

bool isDirection(GamepadButton button) {
    return button == GamepadButton::Up || button == GamepadButton::Down || button == GamepadButton::Left ||
           button == GamepadButton::Right;
}

// The direction towards the axis's low end (left, up) and its high end (right, down).
std::array<GamepadButton, 2> directionsOf(GamepadTracker::StickAxis axis) {
    if (axis == GamepadTracker::StickAxis::Horizontal) {
        return {GamepadButton::Left, GamepadButton::Right};
    }
    return {GamepadButton::Up, GamepadButton::Down};
}

} // namespace

std::vector<WindowEvent> GamepadTracker::button(int gamepad, GamepadButton button, bool down,
                                                std::uint64_t now) {
    std::vector<WindowEvent> events;
    hold({gamepad, button}, false, down, now, events);
    return events;
}

std::vector<WindowEvent> GamepadTracker::stick(int gamepad, StickAxis axis, int value, std::uint64_t now) {
    const auto [low, high] = directionsOf(axis);
    const bool lowWas = leaning_[{gamepad, low}];
    const bool highWas = leaning_[{gamepad, high}];
    // A direction already leaning is tested against releaseAt and one at rest against pressAt, so
    // with releaseAt the smaller, a value between them changes nothing.
    const bool lowNow = lowWas ? value <= -releaseAt : value <= -pressAt;
    const bool highNow = highWas ? value >= releaseAt : value >= pressAt;
    leaning_[{gamepad, low}] = lowNow;
    leaning_[{gamepad, high}] = highNow;
    std::vector<WindowEvent> events;
    // Letting go first, so a stick swung across is never both ways at once.
    if (lowWas && !lowNow) {
        hold({gamepad, low}, true, false, now, events);
    }
    if (highWas && !highNow) {
        hold({gamepad, high}, true, false, now, events);
    }
    if (!lowWas && lowNow) {
        hold({gamepad, low}, true, true, now, events);
    }
    if (!highWas && highNow) {
        hold({gamepad, high}, true, true, now, events);
    }
    return events;
}

std::vector<WindowEvent> GamepadTracker::removed(int gamepad) {
    std::vector<WindowEvent> events;
    for (auto entry = held_.begin(); entry != held_.end();) {
        if (entry->first.first == gamepad) {
            events.push_back(event(entry->first, false));
            entry = held_.erase(entry);
        } else {
            ++entry;
        }
    }
    // Forgetting the lean too lets a gamepad that reuses the number start at rest, so its pushed
    // stick counts as a new press.
    std::erase_if(leaning_, [gamepad](const auto& entry) { return entry.first.first == gamepad; });
    return events;
}

std::vector<WindowEvent> GamepadTracker::repeats(std::uint64_t now) {
    std::vector<WindowEvent> events;
    for (auto& [key, held] : held_) {
        if (isDirection(key.second) && held.nextRepeat <= now) {
            events.push_back(event(key, true));
            // Counted from now, not from the time that was due, so a late call gives one press per
            // direction, not a burst.
            held.nextRepeat = now + repeatInterval;
        }
    }
    return events;
}

// A key stays held while either source holds it: with Left down on both, letting go of the button
// only clears byButton, and the release event waits for the stick. A second source joining sends
// no event and leaves nextRepeat alone; releasing a key that is not held does nothing.
void GamepadTracker::hold(const Key& key, bool byStick, bool down, std::uint64_t now,
                          std::vector<WindowEvent>& events) {
    const auto found = held_.find(key);
    const bool wasHeld = found != held_.end();
    if (down && !wasHeld) {
        held_[key] = {.byButton = !byStick, .byStick = byStick, .nextRepeat = now + repeatDelay};
        events.push_back(event(key, true));
        return;
    }
    if (!wasHeld) {
        return;
    }
    Held& held = found->second;
    (byStick ? held.byStick : held.byButton) = down;
    if (!held.byButton && !held.byStick) {
        held_.erase(found);
        events.push_back(event(key, false));
    }
}

WindowEvent GamepadTracker::event(const Key& key, bool down) {
    WindowEvent event;
    event.kind = WindowEvent::Kind::Gamepad;
    event.gamepad = key.first;
    event.button = key.second;
    event.down = down;
    return event;
}
