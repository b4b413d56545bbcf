#pragma once
#include "base/Picture.h"
#include "base/Rect.h"
#include <cstdint>
#include <span>

// Where the renderer's finished 640 x 480 frame goes. The renderer only writes its own back
// buffer; a display only shows it.
class Display {
public:
    static constexpr int width = picture::width;
    static constexpr int height = picture::height;

    virtual ~Display() = default;
    // Shows a 640 x 480 frame of XRGB8888 pixels (the top byte ignored), rows pitch pixels
    // apart, which differs from the frame presented before only inside the changed rectangles.
    // Returns false when nothing could be shown (no window); the next frame tries again.
    virtual bool present(const std::uint32_t* pixels, int pitch, std::span<const Rect> changed) = 0;
    // Switches to full screen (letterboxed 640 x 480) or back to the window; returns false and
    // keeps the current mode when the switch fails.
    virtual bool setFullScreen(bool fullScreen) = 0;
    // The mode the display is in now.
    virtual bool isFullScreen() const = 0;
    // Scales red, green and blue of every shown pixel by step / 255 (0 black, 255 unchanged);
    // only in full screen, a window always shows full brightness. Returns false when not applied.
    virtual bool setBrightness(int step) = 0;
};
