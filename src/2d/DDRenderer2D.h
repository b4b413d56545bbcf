#pragma once
#include "2d/DrawList.h"
#include "2d/Renderer.h"
#include "platform/Display.h"
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DDSurface;

// The software renderer: draws into its own 640 x 480 XRGB8888 back buffer and hands it to a
// Display on present. Reads "DDRenderer2D.xml" (attribute "windowed") when constructed and
// rewrites it on every toggleWindowed.
//
// Drawing calls are kept in the frame's DrawList and drawn on present, only where the picture
// can differ from the frame before; the display is told those parts.
class DDRenderer2D : public Renderer {
public:
    // The display is used, not owned, and must outlive the renderer.
    explicit DDRenderer2D(Display& display);
    ~DDRenderer2D() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;

    ImageToken registerImage(SurfaceHolder& image) override;
    void unregisterImage(ImageToken token) override;
    using Renderer::createSurface;
    std::unique_ptr<Surface> createSurface(std::int32_t width, std::int32_t height, const Rect& inside,
                                           const std::uint8_t* pixels, std::int32_t pitch) override;
    bool isWindowed() const override { return windowed_; }
    void toggleWindowed() override;
    void present() override;
    void clear() override;
    void drawSystemText(std::int32_t x, std::int32_t y, std::string_view text) override;
    void drawRect(const Rect& rect, Colour colour) override;
    void fillRect(const Rect& rect, Colour colour) override;
    void drawLine(const Rect& points, Colour colour) override;
    void setPenStyle(std::int32_t style) override;
    void setBrightness(std::int32_t step) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    // The colour-keyed, clipped copy behind Surface::draw.
    int blit(const DDSurface& surface, Point destination, const Rect& source);
    // A surface is going away: what it has still to draw is drawn now.
    void surfaceGone(const DDSurface& surface);
    // A check for tests, right after a present and before any surface drawn in it goes: the
    // frame drawn again from nothing matches the back buffer drawn only where it changed.
    bool lastFrameMatchesAFreshDrawing();

    Rect clipRect() const { return clipStack_.back(); }
    std::int32_t penStyle() const { return penStyle_; }
    // The back buffer, 640 x 480 pixels, rows 640 pixels apart, with everything drawn so far
    // in it.
    const std::uint32_t* backBuffer();
    std::uint32_t backBufferPixel(std::int32_t x, std::int32_t y);

private:
    using Op = DrawList::Op;

    void record(Op op);
    // Draws every operation of the frame not yet drawn, over the whole screen.
    void drawPending();
    // Draws the part of the operation inside the area (which lies on the screen).
    void draw(const Op& op, const Rect& area);
    void drawBlit(const Op& op, const Rect& area);
    void drawFill(const Rect& rect, std::uint32_t value);
    void drawLineOp(const Op& op, const Rect& area);
    void drawText(const Op& op, const Rect& area);
    void copyOpaqueRuns(const DDSurface& surface, std::int32_t sourceLeft, std::int32_t sourceTop,
                        std::int32_t sourceRight, std::int32_t sourceBottom, std::int32_t left,
                        std::int32_t top);
    void plot(std::int64_t x, std::int64_t y, std::uint32_t colour, const Rect& area);
    static bool penDraws(std::int32_t style, std::int64_t step);
    static bool clipLineToScreen(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1,
                                 std::int64_t& skippedSteps);

    Display& display_;
    std::vector<std::uint32_t> backBuffer_;
    std::vector<std::pair<ImageToken, SurfaceHolder*>> images_;
    bool windowed_ = true;
    std::vector<Rect> clipStack_;
    std::int32_t penStyle_ = 0;
    // Drawn since the last present, and drawn for the frame presented last.
    DrawList frame_;
    DrawList shown_;
    // How many of frame_'s operations are in the back buffer already.
    std::size_t drawnOps_ = 0;
    // The back buffer holds exactly the picture of shown_, and nothing of frame_.
    bool bufferShowsShown_ = false;
    std::vector<Rect> changed_;
};
