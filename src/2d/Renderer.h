#pragma once
#include "2d/Surface.h"
#include "base/Colour.h"
#include "base/Picture.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "io/Serializable.h"
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class SurfaceHolder;

// The process-wide 2D drawing interface over a 640 x 480 picture, origin top-left, y downwards.
// Reached through Renderer::instance(): the renderer of the running set of services.
class Renderer : public Serializable {
public:
    using ImageToken = std::uint64_t;

    static constexpr std::int32_t screenWidth = picture::width;
    static constexpr std::int32_t screenHeight = picture::height;
    static constexpr std::int32_t fullBrightness = 255;
    // How long a screen takes to fade in from black.
    static constexpr float fadeInSeconds = 3.0f;
    // The brightness of a screen shown for that many seconds: 85 a second, truncated, then full.
    static std::int32_t fadeInBrightness(float shownSeconds);
    // createSurface refuses pictures wider or higher than this.
    static constexpr std::int32_t largestSurfaceSide = 4096;

    // The current renderer; the application makes it at start-up, before anything draws.
    // Throws std::logic_error when there is none.
    static Renderer& instance();
    // The current renderer or none.
    static Renderer* existing();

    // Appends the holder to the list of those whose surfaces the renderer drops before it goes.
    virtual ImageToken registerImage(SurfaceHolder& image) = 0;
    // Removes that entry; an unknown token is ignored.
    virtual void unregisterImage(ImageToken token) = 0;
    // A keyed surface holding a copy of width x height pixels of 3 bytes (blue, green, red);
    // rows are pitch pixels apart. None (and an error in the log) when a side is not positive or
    // above largestSurfaceSide.
    std::unique_ptr<Surface> createSurface(std::int32_t width, std::int32_t height,
                                           const std::uint8_t* pixels, std::int32_t pitch) {
        return createSurface(width, height, Rect{0, 0, width, height}, pixels, pitch);
    }
    // A width x height surface of which only the part inside holds pixels, taken from pixels
    // (the part's top-left pixel; rows pitch pixels apart); the rest is transparent. None (and an
    // error in the log) when a side is not positive or above largestSurfaceSide, or the part is
    // empty or reaches outside the surface.
    virtual std::unique_ptr<Surface> createSurface(std::int32_t width, std::int32_t height,
                                                   const Rect& inside, const std::uint8_t* pixels,
                                                   std::int32_t pitch) = 0;
    virtual bool isWindowed() const = 0;
    // Switches between window and full screen and saves the choice in "DDRenderer2D.xml"; every
    // surface stays as it is.
    virtual void toggleWindowed() = 0;
    // Shows the back buffer.
    virtual void present() = 0;
    // No defined purpose; does nothing and returns true.
    virtual bool reservedQuery(std::int32_t a, std::int32_t b, std::int32_t c);
    // No defined purpose; does nothing.
    virtual void reservedStep();
    // Fills the whole back buffer with black.
    virtual void clear() = 0;
    // White text in the built-in font, top-left at (x, y) in screen coordinates (no origin).
    virtual void drawSystemText(std::int32_t x, std::int32_t y, std::string_view text) = 0;
    // The four edges from (x, y) to (x + width, y + height) as lines.
    virtual void drawRect(const Rect& rect, Colour colour) = 0;
    // Fills x .. x + width - 1 by y .. y + height - 1 in screen coordinates, with the right and
    // bottom edges cut to 639 and 479.
    virtual void fillRect(const Rect& rect, Colour colour) = 0;
    // A one-pixel line from (x, y) to (width, height), both points shifted by the origin.
    virtual void drawLine(const Rect& points, Colour colour) = 0;
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; other values are ignored.
    virtual void setPenStyle(std::int32_t style) = 0;
    // Scales the shown picture by step / 255 in full screen; does nothing in a window.
    virtual void setBrightness(std::int32_t step) = 0;
    // Shifts the rectangle by the origin, cuts it to the current clip and makes it current.
    virtual void pushClip(const Rect& rect) = 0;
    // Returns to the previous clip rectangle; the whole screen is never popped.
    virtual void popClip() = 0;

    // Saves the origin, then moves it by (dx, dy).
    void shiftOrigin(std::int32_t dx, std::int32_t dy);
    // Returns to the last saved origin; without one the origin stays.
    void restoreOrigin();
    Point origin() const { return origin_; }

private:
    std::vector<Point> originStack_;
    Point origin_;
};
