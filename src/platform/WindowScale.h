#pragma once
#include "base/Point.h"

// The desktop's display scale, in dots per inch as Windows sets it (96 are 100 %). The sizes the
// game keeps and asks for are pixels at 100 %, so that the window looks as large on a screen of
// any scale; the window system's own sizes are the screen's pixels.
class WindowScale {
public:
    static constexpr int unscaled = 96;

    // A value outside Windows' scales, 100 % to 500 % (unknown, 0 or less among them), counts
    // as the nearest of them.
    explicit WindowScale(int dotsPerInch = unscaled);

    // A size at 100 % in the screen's pixels, and back; each rounded to the nearest pixel, so a
    // size that went to the screen comes back unchanged.
    Point toScreen(Point size) const;
    Point fromScreen(Point size) const;

private:
    int dotsPerInch_;
};
