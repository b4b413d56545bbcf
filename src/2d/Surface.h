#pragma once
#include "base/Colour.h"
#include "base/Point.h"
#include "base/Rect.h"
#include <cstdint>

// A picture made by the Renderer's createSurface, already in the back buffer's pixel format and
// colour-keyed: pixels that were magenta (255, 0, 255) are never drawn. The caller owns it, but
// it must not outlive the renderer that made it (images drop their surfaces when the renderer
// rebuilds its display, so nothing may keep a surface pointer between frames).
class Surface {
public:
    // The result of draw.
    static constexpr int drawn = 0;

    virtual ~Surface() = default;
    // Copies the source rectangle of this surface with its top-left at destination + the
    // renderer's origin, clipped against the current clip rectangle. Opacity is accepted and
    // ignored. Returns drawn, also when everything was clipped away.
    virtual int draw(Point destination, const Rect& source, int opacity) = 0;
    virtual std::int32_t width() const = 0;
    virtual std::int32_t height() const = 0;
    // The pixel at (x, y); black when (x, y) lies outside the surface.
    virtual Colour readPixel(std::int32_t x, std::int32_t y) const = 0;
};
