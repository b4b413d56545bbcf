#pragma once
#include "base/Picture.h"
#include "base/Point.h"
#include "base/Rect.h"

// Where the 640 x 480 picture sits on an output (a window or a screen) of any size: as large as
// fits with its shape kept, centred, black bars on the rest. Pixels are picked, never blended,
// so every output pixel shows exactly one picture pixel and a pointer over it points at that
// pixel.
class Letterbox {
public:
    explicit Letterbox(Point output = {picture::width, picture::height});

    Point output() const { return output_; }
    // The part of the output the picture covers; empty on an empty output.
    const Rect& picture() const { return picture_; }
    // Shows the picture pixel for pixel.
    bool isOneToOne() const;
    // The picture pixel shown at a position of the output. Over a bar the answer lies beyond
    // the picture's edge, as far as the position is from the picture.
    Point toPicture(Point outputPosition) const;
    // The first output column (row) that shows picture column x (row y); picture::width
    // (picture::height) gives the end of the picture.
    std::int32_t firstColumnShowing(std::int32_t x) const;
    std::int32_t firstRowShowing(std::int32_t y) const;

private:
    Point output_;
    Rect picture_;
};
