#pragma once

// The rules of the process-wide rotation speed (Tile::rotationSpeed): the player's keys step it
// by a tenth, in 32-bit floats, while it is below 5 or above 0.3, so from 1.0 it reaches
// 0.29999992 seven steps down and 5.0999975 41 steps up; a stored speed is taken within those.
class RotationSpeed {
public:
    static constexpr float atStart = 1.0f;
    static constexpr float step = 0.1f;
    static constexpr float slowest = 0.29999992f;
    static constexpr float fastest = 5.0999975f;

    // One step up, or the same speed at or past 5.
    static float faster(float speed);
    // One step down, or the same speed at or below 0.3.
    static float slower(float speed);
    // A stored speed brought into the range the steps reach; a speed that is not a number gives
    // the speed at start.
    static float accepted(float stored);
};
