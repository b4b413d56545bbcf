/*
 * Draws the game's picture into a 32-bit back buffer in ordinary memory and hands it to the
 * display. Drawing calls do not touch the pixels: they clip their arguments and record an Op in
 * frame_, which is drawn when the frame is presented or when somebody needs the pixels earlier.
 * present() compares the frame with shown_, the one before, and redraws only the changed areas if
 * the buffer still holds that frame exactly. drawnOps_ counts the ops of frame_ already in the
 * buffer, and bufferShowsShown_ tells whether the comparison may be trusted; the two must change
 * together with the buffer.
 */
#include "2d/DDRenderer2D.h"
#include "2d/DDSurface.h"
#include "2d/SurfaceHolder.h"
#include "2d/SystemFont.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "io/PlayerFiles.h"
#include "io/Values.h"
#include "io/XmlReader.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {
constexpr std::uint32_t black = 0;
constexpr std::uint32_t white = 0x00FFFFFF;
constexpr std::string_view settingsFile = playerfiles::display.name;

// One repetition of each pen style, a character per pixel along the line: '#' drawn, '.' not.
constexpr std::array<std::string_view, 5> penPatterns = {
    "#",                  // solid
    "############....",   // dash
    "#..",                // dot
    "########...#...",    // dash-dot
    "########...#..#...", // dash-dot-dot
};

// Gives 0x00RRGGBB, the layout of the back buffer: red 255, green 128, blue 0 becomes 0x00FF8000.
std::uint32_t packed(Colour colour) {
    return (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
}

// Shared by all renderers, so two of them never give out the same token; counting starts at 1.
std::atomic<Renderer::ImageToken> nextToken{1};

constexpr Rect screen{0, 0, Renderer::screenWidth, Renderer::screenHeight};

// Rectangles that only touch give the empty Rect. {0, 0, 10, 10} with {8, 5, 10, 10} gives {8, 5,
// 2, 5}.
Rect intersection(const Rect& a, const Rect& b) {
    const std::int32_t left = std::max(a.x, b.x);
    const std::int32_t top = std::max(a.y, b.y);
    const std::int32_t right = std::min(a.x + a.width, b.x + b.width);
    const std::int32_t bottom = std::min(a.y + a.height, b.y + b.height);
    if (left >= right || top >= bottom) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

bool isEmpty(const Rect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

// The part of [from, from + length) on the screen's [0, end), as a start and a length.
std::pair<std::int32_t, std::int32_t> onScreen(std::int64_t from, std::int64_t length, std::int32_t end) {
    const std::int64_t first = std::clamp<std::int64_t>(from, 0, end);
    const std::int64_t last = std::clamp<std::int64_t>(from + length, 0, end);
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last - first)};
}
} // namespace

// The clip stack starts with the whole screen, an entry popClip() never removes, so back() is
// valid throughout.
DDRenderer2D::DDRenderer2D(Display& display)
    : display_(display), backBuffer_(static_cast<std::size_t>(screenWidth) * screenHeight, black),
      clipStack_{Rect{0, 0, screenWidth, screenHeight}} {
    XmlReader::load(settingsFile, *this);
    // A display that refuses full screen leaves the renderer windowed, so windowed_ matches the
    // mode in use.
    if (!windowed_ && !display_.setFullScreen(true)) {
        windowed_ = true;
    }
}

DDRenderer2D::~DDRenderer2D() {
    // Surfaces draw through their renderer, so none may outlive it.
    for (auto& [token, image] : images_) {
        image->releaseSurfaces();
    }
}

void DDRenderer2D::setAttribute(const std::string& name, const std::string& value) {
    if (name == "windowed") {
        windowed_ = values::toBool(value);
    }
}

// The element toggleWindowed() writes is read into this same object, which is how its attribute
// arrives in setAttribute().
int DDRenderer2D::readChild(XmlReader& reader, const std::string& name) {
    if (name == "DDRenderer2D") {
        return reader.readElement(*this) ? 1 : 0;
    }
    return Serializable::readChild(reader, name);
}

// Only the pointer is kept: the image must be unregistered before it dies, or the destructor would
// call releaseSurfaces() on a dead object.
Renderer::ImageToken DDRenderer2D::registerImage(SurfaceHolder& image) {
    const ImageToken token = nextToken++;
    images_.emplace_back(token, &image);
    return token;
}

void DDRenderer2D::unregisterImage(ImageToken token) {
    std::erase_if(images_, [token](const auto& entry) { return entry.first == token; });
}

std::unique_ptr<Surface> DDRenderer2D::createSurface(std::int32_t width, std::int32_t height,
                                                     const Rect& inside, const std::uint8_t* pixels,
                                                     std::int32_t pitch) {
    // The sums are in 64 bits so that a large x or y cannot wrap and seem to fit. For a width of
    // 64, a part at x 60 that is 8 wide ends at 68 and is refused.
    const bool partFits = inside.x >= 0 && inside.y >= 0 && inside.width > 0 && inside.height > 0 &&
                          std::int64_t{inside.x} + inside.width <= width &&
                          std::int64_t{inside.y} + inside.height <= height;
    if (width <= 0 || height <= 0 || width > largestSurfaceSide || height > largestSurfaceSide || !pixels ||
        !partFits || pitch < inside.width) {
        Logger::located(Logger::error(), ".\\src\\2d\\DDRenderer2D", 406, "CreateSurface failed");
        return nullptr;
    }
    return std::make_unique<DDSurface>(*this, width, height, inside, pixels, pitch);
}

// The back buffer and every surface are the renderer's own memory, which a change of the
// display mode leaves alone: the pictures stay as they are, only the display and the saved
// setting change.
void DDRenderer2D::toggleWindowed() {
    std::unique_ptr<Stream> settings = FileSystem::instance().open(settingsFile, "write");
    // windowed_ still holds the old mode here, so passing it asks for the opposite one: true,
    // windowed, requests full screen.
    display_.setFullScreen(windowed_);
    // Read back from the display rather than flipped, so a refused change is neither remembered
    // nor saved as done.
    windowed_ = !display_.isFullScreen();
    if (settings) {
        settings->write(windowed_ ? "<DDRenderer2D windowed=\"TRUE\">\n"
                                  : "<DDRenderer2D windowed=\"FALSE\">\n");
        settings->close();
    }
}

void DDRenderer2D::present() {
    // Redrawing parts needs three things: the buffer shows the last frame untouched, none of this
    // frame's ops is in it yet, and this frame does not build on earlier pixels.
    const bool onlyChanges = bufferShowsShown_ && drawnOps_ == 0 && frame_.startsAfresh();
    if (onlyChanges) {
        changed_ = frame_.changesSince(shown_);
        // Within a changed area every op that meets it is drawn again in recorded order, not just
        // the changed one, because what lies under or over it there must be restored too.
        for (const Rect& area : changed_) {
            for (const Op& op : frame_.ops()) {
                if (!isEmpty(intersection(op.bounds, area))) {
                    draw(op, area);
                }
            }
        }
    } else {
        drawPending();
        changed_.assign(1, screen);
    }
    // Set after the drawing, since drawPending() clears the flag, and before the swap, while
    // frame_ is still the frame just drawn.
    bufferShowsShown_ = frame_.startsAfresh();
    // The presented frame becomes the one to compare with next time; the older list is emptied for
    // the new frame.
    std::swap(shown_, frame_);
    frame_.reset();
    drawnOps_ = 0;
    display_.present(backBuffer_.data(), screenWidth, changed_);
}

void DDRenderer2D::clear() {
    // Nothing drawn before a clear shows: the frame starts over.
    frame_.reset();
    // Ops drawn before the clear may have marked the buffer. drawPending() has then cleared
    // bufferShowsShown_, so present() draws this frame whole.
    drawnOps_ = 0;
    record(Op::clear(screen));
}

const std::uint32_t* DDRenderer2D::backBuffer() {
    // Pixels asked for in mid-frame must include what is recorded so far. The price is that this
    // frame is then presented whole.
    drawPending();
    return backBuffer_.data();
}

// Recorded blits point at their surface, so those still waiting are drawn while it exists. Ops
// before drawnOps_ need no look: present() goes back over a frame's ops only when none has been
// drawn.
void DDRenderer2D::surfaceGone(const DDSurface& surface) {
    const auto& ops = frame_.ops();
    if (std::any_of(ops.begin() + static_cast<std::ptrdiff_t>(drawnOps_), ops.end(),
                    [&surface](const Op& op) { return op.surface == &surface; })) {
        drawPending();
    }
}

bool DDRenderer2D::lastFrameMatchesAFreshDrawing() {
    if (!bufferShowsShown_) {
        // Drawn whole, or over an earlier picture: nothing to hold it against.
        return true;
    }
    std::vector<std::uint32_t> fresh(backBuffer_.size(), black);
    // draw() writes to backBuffer_, so an empty buffer takes its place while the last frame is
    // drawn in full. The second swap puts the real one back for the comparison.
    std::swap(backBuffer_, fresh);
    for (const Op& op : shown_.ops()) {
        draw(op, screen);
    }
    std::swap(backBuffer_, fresh);
    return fresh == backBuffer_;
}

void DDRenderer2D::record(Op op) {
    // Bounds the memory of a frame. The ops must be drawn before the reset, which forgets them,
    // and drawnOps_ returns to 0 because it counts into the list just emptied.
    if (frame_.size() >= DrawList::longest) {
        // Drawing that is never presented: drawn now, and the next frame is drawn whole.
        drawPending();
        frame_.reset();
        drawnOps_ = 0;
    }
    frame_.add(std::move(op));
}

void DDRenderer2D::drawPending() {
    const auto& ops = frame_.ops();
    // With nothing waiting the buffer is unchanged, so bufferShowsShown_ keeps its value and
    // reading pixels right after present() does not cost a full redraw.
    if (drawnOps_ == ops.size()) {
        return;
    }
    for (std::size_t i = drawnOps_; i < ops.size(); ++i) {
        draw(ops[i], screen);
    }
    drawnOps_ = ops.size();
    bufferShowsShown_ = false;
}

// Draws the part of an op inside area, which must lie on the screen. The pixels must not depend on
// how the screen is cut into areas, or partial redraws would differ from whole ones.
void DDRenderer2D::draw(const Op& op, const Rect& area) {
    switch (op.kind) {
    case Op::Kind::Clear:
        // A clear covers the whole screen, so its part of the area is the area itself.
        drawFill(area, black);
        break;
    case Op::Kind::Fill:
        drawFill(intersection(op.bounds, area), op.colour);
        break;
    case Op::Kind::Blit:
        drawBlit(op, area);
        break;
    case Op::Kind::Line:
        drawLineOp(op, area);
        break;
    case Op::Kind::Text:
        drawText(op, area);
        break;
    }
}

// Expects a rectangle within the screen, as nothing is checked here; an empty one fills nothing.
void DDRenderer2D::drawFill(const Rect& rect, std::uint32_t value) {
    for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        auto rowStart = backBuffer_.begin() + static_cast<std::ptrdiff_t>(y) * screenWidth;
        std::fill(rowStart + rect.x, rowStart + rect.x + rect.width, value);
    }
}

void DDRenderer2D::drawBlit(const Op& op, const Rect& area) {
    const Rect part = intersection(op.bounds, area);
    if (isEmpty(part)) {
        return;
    }
    // The source moves by as much as the area cuts off. With bounds at x 100, source x 4 and an
    // area starting at x 110, copying starts at source x 14.
    const std::int32_t sourceLeft = op.source.x + (part.x - op.bounds.x);
    const std::int32_t sourceTop = op.source.y + (part.y - op.bounds.y);
    copyOpaqueRuns(*op.surface, sourceLeft, sourceTop, sourceLeft + part.width, sourceTop + part.height,
                   part.x, part.y);
}

void DDRenderer2D::drawSystemText(std::int32_t x, std::int32_t y, std::string_view text) {
    // The length is worked out in 64 bits, as a long text may end beyond the 32-bit range. Neither
    // origin() nor the clip stack applies to system text.
    const auto [left, width] =
        onScreen(x, static_cast<std::int64_t>(text.size()) * SystemFont::advance, screenWidth);
    const auto [top, height] = onScreen(y, SystemFont::height, screenHeight);
    if (width <= 0 || height <= 0) {
        return;
    }
    // The bounds hold just the visible part, but x and y stay uncut so that drawText() places each
    // glyph from the true start of the text.
    record(Op::systemText({left, top, width, height}, x, y, std::string(text)));
}

void DDRenderer2D::drawText(const Op& op, const Rect& area) {
    std::int64_t left = op.x;
    for (const char c : op.text) {
        const SystemFont::Glyph& rows = SystemFont::glyph(c);
        for (std::int32_t row = 0; row < SystemFont::height; ++row) {
            for (std::int32_t column = 0; column < SystemFont::width; ++column) {
                // The highest bit of a glyph row is its leftmost pixel: column 0 tests 0x80,
                // column 2 tests 0x20.
                if (rows[row] & (0x80u >> column)) {
                    plot(left + column, op.y + row, white, area);
                }
            }
        }
        left += SystemFont::advance;
    }
}

// The far edges are drawn at x + width and y + height, so the frame is one pixel wider and higher
// than rect: {10, 10, 5, 3} covers columns 10 to 15 and rows 10 to 13.
void DDRenderer2D::drawRect(const Rect& rect, Colour colour) {
    // Far edges beyond the integer range are off the screen anyway.
    const auto clamped = [](std::int64_t value) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    const std::int32_t right = clamped(std::int64_t{rect.x} + rect.width);
    const std::int32_t bottom = clamped(std::int64_t{rect.y} + rect.height);
    // drawLine() takes its end point in the width and height of the Rect, not a size.
    drawLine({rect.x, rect.y, right, rect.y}, colour);
    drawLine({rect.x, rect.y, rect.x, bottom}, colour);
    drawLine({right, rect.y, right, bottom}, colour);
    drawLine({rect.x, bottom, right, bottom}, colour);
}

// Takes screen coordinates: unlike drawLine() and blit(), it does not add origin(), and the clip
// stack does not limit it.
void DDRenderer2D::fillRect(const Rect& rect, Colour colour) {
    const std::int64_t left = std::max<std::int64_t>(rect.x, 0);
    const std::int64_t top = std::max<std::int64_t>(rect.y, 0);
    std::int64_t right = std::int64_t{rect.x} + rect.width;
    std::int64_t bottom = std::int64_t{rect.y} + rect.height;
    // The last column and row of the screen stay untouched when a fill reaches them.
    if (right >= screenWidth) {
        right = screenWidth - 1;
    }
    if (bottom >= screenHeight) {
        bottom = screenHeight - 1;
    }
    if (left >= right || top >= bottom) {
        return;
    }
    const Rect area{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                    static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
    record(Op::fill(area, packed(colour)));
}

// Clips a copy of the end points, to drop a line that misses the screen and to find its bounds.
// Lines are cut by the screen only, not by the clip stack.
void DDRenderer2D::drawLine(const Rect& points, Colour colour) {
    const std::int64_t fromX = std::int64_t{points.x} + origin().x;
    const std::int64_t fromY = std::int64_t{points.y} + origin().y;
    const std::int64_t toX = std::int64_t{points.width} + origin().x;
    const std::int64_t toY = std::int64_t{points.height} + origin().y;
    std::int64_t x0 = fromX;
    std::int64_t y0 = fromY;
    std::int64_t x1 = toX;
    std::int64_t y1 = toY;
    std::int64_t skipped = 0;
    if (!clipLineToScreen(x0, y0, x1, y1, skipped)) {
        return;
    }
    // The 1 is added because both end pixels are drawn: columns 3 to 7 are five.
    const Rect bounds = intersection({static_cast<std::int32_t>(std::min(x0, x1)),
                                      static_cast<std::int32_t>(std::min(y0, y1)),
                                      static_cast<std::int32_t>(std::llabs(x1 - x0) + 1),
                                      static_cast<std::int32_t>(std::llabs(y1 - y0) + 1)},
                                     screen);
    // The uncut ends are recorded, so drawLineOp() repeats the same clipping and gets the same
    // pixels and dashes in every area.
    record(Op::line(bounds, fromX, fromY, toX, toY, penStyle_, packed(colour)));
}

void DDRenderer2D::drawLineOp(const Op& op, const Rect& area) {
    std::int64_t x0 = op.x;
    std::int64_t y0 = op.y;
    std::int64_t x1 = op.toX;
    std::int64_t y1 = op.toY;
    // Stays 0 unless the start is cut off; then it is the number of steps skipped, so the dashes
    // fall where they would on the whole line.
    std::int64_t patternStep = 0;
    if (!clipLineToScreen(x0, y0, x1, y1, patternStep)) {
        return;
    }
    const std::int64_t dx = std::llabs(x1 - x0);
    const std::int64_t dy = -std::llabs(y1 - y0);
    const std::int64_t stepX = x0 < x1 ? 1 : -1;
    const std::int64_t stepY = y0 < y1 ? 1 : -1;
    // Bresenham's method: error tracks the distance from the true line and decides which axes
    // step. From (0, 0) to (4, 2) it starts at 4 - 2 = 2 and visits (0, 0), (1, 1), (2, 1), (3,
    // 2), (4, 2). The longer axis moves every time, so patternStep counts pixels along it.
    std::int64_t error = dx + dy;
    for (;; ++patternStep) {
        if (penDraws(op.penStyle, patternStep)) {
            // The full visible line is walked even for a small area, with plot() dropping what
            // lies outside; starting at the area's edge could round to other pixels.
            plot(x0, y0, op.colour, area);
        }
        if (x0 == x1 && y0 == y1) {
            break;
        }
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

void DDRenderer2D::setPenStyle(std::int32_t style) {
    // penDraws() indexes the patterns without a check, so an unknown style is ignored here and the
    // pen stays as it was.
    if (style >= 0 && style < static_cast<std::int32_t>(penPatterns.size())) {
        penStyle_ = style;
    }
}

void DDRenderer2D::setBrightness(std::int32_t step) {
    // Brightness is passed on in full screen only; a call made while windowed is dropped, not kept
    // for later.
    if (!windowed_) {
        display_.setBrightness(std::clamp(step, 0, 255));
    }
}

// The rectangle is relative to origin() and is cut to the current clip, so a nested clip can only
// shrink the visible part.
void DDRenderer2D::pushClip(const Rect& rect) {
    const Rect& current = clipStack_.back();
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{rect.x} + origin().x, current.x);
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{rect.y} + origin().y, current.y);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{rect.x} + origin().x + rect.width, current.x + current.width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{rect.y} + origin().y + rect.height, current.y + current.height);
    if (left >= right || top >= bottom) {
        // An empty clip is pushed as well, so that each pushClip() still pairs with one popClip().
        // Its zero size leaves blit() nothing to draw.
        clipStack_.push_back({current.x, current.y, 0, 0});
        return;
    }
    clipStack_.push_back({static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                          static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)});
}

void DDRenderer2D::popClip() {
    if (clipStack_.size() > 1) {
        clipStack_.pop_back();
    }
}

int DDRenderer2D::blit(const DDSurface& surface, Point destination, const Rect& source) {
    // Everything in 64 bits: positions come from data files and may be anywhere.
    std::int64_t sourceLeft = source.x;
    std::int64_t sourceTop = source.y;
    std::int64_t sourceRight = sourceLeft + source.width;
    std::int64_t sourceBottom = sourceTop + source.height;
    std::int64_t left = std::int64_t{destination.x} + origin().x;
    std::int64_t top = std::int64_t{destination.y} + origin().y;
    // A source rectangle reaching outside the surface is cut to it first.
    if (sourceLeft < 0) {
        // The destination moves with the cut: source x -3 drawn at 10 becomes source x 0 drawn at
        // 13.
        left -= sourceLeft;
        sourceLeft = 0;
    }
    if (sourceTop < 0) {
        top -= sourceTop;
        sourceTop = 0;
    }
    sourceRight = std::min<std::int64_t>(sourceRight, surface.width());
    sourceBottom = std::min<std::int64_t>(sourceBottom, surface.height());
    const Rect& clip = clipStack_.back();
    if (left < clip.x) {
        // Continuing that example, a clip at x 20 skips 7 more source columns, so copying starts
        // at source x 7 and lands at 20.
        sourceLeft += clip.x - left;
        left = clip.x;
    }
    if (top < clip.y) {
        sourceTop += clip.y - top;
        top = clip.y;
    }
    // Limits the right side by the room left in the clip: 8 columns wide at x 20, source x 7 may
    // run to 15. This has to follow the left cut, which moves both values.
    sourceRight =
        std::min<std::int64_t>(sourceRight, sourceLeft + (std::int64_t{clip.x} + clip.width - left));
    sourceBottom =
        std::min<std::int64_t>(sourceBottom, sourceTop + (std::int64_t{clip.y} + clip.height - top));
    if (sourceLeft >= sourceRight || sourceTop >= sourceBottom) {
        // A blit that is wholly cut away counts as drawn and records nothing.
        return Surface::drawn;
    }
    const auto width = static_cast<std::int32_t>(sourceRight - sourceLeft);
    const auto height = static_cast<std::int32_t>(sourceBottom - sourceTop);
    record(
        Op::blit(surface, surface.serial(),
                 {static_cast<std::int32_t>(sourceLeft), static_cast<std::int32_t>(sourceTop), width, height},
                 {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), width, height}));
    return Surface::drawn;
}

// x and y must be on the screen, as they index the buffer directly.
std::uint32_t DDRenderer2D::backBufferPixel(std::int32_t x, std::int32_t y) {
    drawPending();
    return backBuffer_[static_cast<std::size_t>(y) * screenWidth + x];
}

// Copies the opaque pixels of a source rectangle. Transparent ones have no run, so the buffer
// shows through there. The target must lie on the screen: the callers have clipped it, and nothing
// is checked here.
void DDRenderer2D::copyOpaqueRuns(const DDSurface& surface, std::int32_t sourceLeft, std::int32_t sourceTop,
                                  std::int32_t sourceRight, std::int32_t sourceBottom, std::int32_t left,
                                  std::int32_t top) {
    // Source pixel (x, y) lands at back buffer index y * screenWidth + x + shift.
    const std::int64_t shift = (std::int64_t{top} - sourceTop) * screenWidth + (left - sourceLeft);
    const std::uint32_t* packed = surface.opaquePixels();
    std::uint32_t* target = backBuffer_.data();
    // Runs that continue each other in the source and on the screen (the rows of a picture as
    // wide as the screen) are copied as one.
    std::uint32_t* pendingTo = nullptr;
    const std::uint32_t* pendingFrom = nullptr;
    std::size_t pendingCount = 0;
    // Holds each run back until the next one shows whether it continues it; only a break causes a
    // copy. The first call finds nothing pending and just stores its run.
    const auto copy = [&](std::int64_t to, const std::uint32_t* from, std::int32_t count) {
        if (target + to == pendingTo + pendingCount && from == pendingFrom + pendingCount) {
            pendingCount += static_cast<std::size_t>(count);
            return;
        }
        if (pendingCount > 0) {
            std::memcpy(pendingTo, pendingFrom, pendingCount * sizeof(std::uint32_t));
        }
        pendingTo = target + to;
        pendingFrom = from;
        pendingCount = static_cast<std::size_t>(count);
    };
    const bool wholeRows = sourceLeft == 0 && sourceRight == surface.width();
    if (wholeRows && surface.width() < screenWidth) {
        // The rows of a picture narrower than the screen never continue each other on it: each
        // run is a copy of its own (a tile's rows, the most common blit of all).
        for (const DDSurface::Run& run : surface.runs(sourceTop, sourceBottom)) {
            std::memcpy(target + (std::int64_t{run.row} * screenWidth + shift + run.start),
                        packed + run.packedAt, static_cast<std::size_t>(run.length) * sizeof(std::uint32_t));
        }
        return;
    }
    for (const DDSurface::Run& run : surface.runs(sourceTop, sourceBottom)) {
        const std::int64_t rowStart = std::int64_t{run.row} * screenWidth + shift;
        if (wholeRows) {
            copy(rowStart + run.start, packed + run.packedAt, run.length);
            continue;
        }
        // Cuts the run to the wanted columns and skips as many packed pixels. A run at 2 of length
        // 10, cut to 5 up to 9, copies 4 pixels from packedAt + 3.
        const std::int32_t start = std::max(run.start, sourceLeft);
        const std::int32_t end = std::min(run.start + run.length, sourceRight);
        if (start < end) {
            copy(rowStart + start, packed + run.packedAt + (start - run.start), end - start);
        }
    }
    // The last run is still held back when the loop ends.
    if (pendingCount > 0) {
        std::memcpy(pendingTo, pendingFrom, pendingCount * sizeof(std::uint32_t));
    }
}

// The area test also guards the buffer, since the areas passed in lie on the screen; coordinates
// stay in 64 bits up to here.
void DDRenderer2D::plot(std::int64_t x, std::int64_t y, std::uint32_t colour, const Rect& area) {
    if (x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height) {
        backBuffer_[static_cast<std::size_t>(y) * screenWidth + static_cast<std::size_t>(x)] = colour;
    }
}

bool DDRenderer2D::penDraws(std::int32_t style, std::int64_t step) {
    const std::string_view pattern = penPatterns[static_cast<std::size_t>(style)];
    // The pattern repeats along the line: for the dot style "#..", step 3 is drawn and step 4,
    // index 1, is not.
    return pattern[static_cast<std::size_t>(step % static_cast<std::int64_t>(pattern.size()))] == '#';
}

bool DDRenderer2D::clipLineToScreen(std::int64_t& x0, std::int64_t& y0, std::int64_t& x1, std::int64_t& y1,
                                    std::int64_t& skippedSteps) {
    // Liang-Barsky against the screen, so a line from far outside costs no more than the part
    // that shows. A line already on the screen keeps its exact end points.
    const double dx = static_cast<double>(x1 - x0);
    const double dy = static_cast<double>(y1 - y0);
    double enter = 0.0;
    double leave = 1.0;
    const std::array<double, 4> p = {-dx, dx, -dy, dy};
    // q is the distance of the start from the left, right, top and bottom edge, negative when
    // outside, and p is how fast the line moves towards that edge.
    const std::array<double, 4> q = {static_cast<double>(x0), static_cast<double>(screenWidth - 1 - x0),
                                     static_cast<double>(y0), static_cast<double>(screenHeight - 1 - y0)};
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == 0.0) {
            // The line runs parallel to this edge: it either misses the screen altogether or this
            // edge sets no limit.
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line is coming in across the edge, which moves enter; a positive
        // one means it is going out, which moves leave.
        if (p[i] < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    if (enter > leave) {
        return false;
    }
    // Measured before the ends move, because skippedSteps counts steps of the whole line.
    const std::int64_t majorLength = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
    // The far end comes first, as it is worked out from the uncut x0 and y0, which the next block
    // moves.
    if (leave < 1.0) {
        x1 = x0 + std::llround(leave * dx);
        y1 = y0 + std::llround(leave * dy);
    }
    if (enter > 0.0) {
        // A level line from x -10 to 10 enters at 10 / 20 = 0.5, so 10 of its 20 steps are skipped
        // and x0 becomes 0.
        skippedSteps = std::llround(enter * static_cast<double>(majorLength));
        x0 += std::llround(enter * dx);
        y0 += std::llround(enter * dy);
    }
    return true;
}
