/*
 * Draws game frames into a window's pixels through lookup tables for columns, rows and brightness.
 * show refits the tables when the target's size changes, then writes either everything or just the
 * changed parts. A new size, a new brightness or redrawAll sets one shared flag, which the next
 * show with a usable target clears. The returned list is a member that the following show
 * overwrites.
 */
#include "platform/WindowPicture.h"
#include "base/Picture.h"
#include <algorithm>

namespace {
constexpr Rect wholePicture{0, 0, picture::width, picture::height};

Rect onPicture(const Rect& part) {
    const std::int32_t left = std::clamp(part.x, 0, picture::width);
    const std::int32_t top = std::clamp(part.y, 0, picture::height);
    // Bounding the right edge by left keeps the width from going negative: x -10 with width 30
    // gives 0 to 20, and x -50 with width 30 gives an empty part.
    const std::int32_t right = std::clamp(part.x + part.width, left, picture::width);
    const std::int32_t bottom = std::clamp(part.y + part.height, top, picture::height);
    return {left, top, right - left, bottom - top};
}
} // namespace

WindowPicture::WindowPicture() {
    makeDimTable();
    fitTo(letterbox_.output());
}

void WindowPicture::setBrightness(std::int32_t step) {
    step = std::clamp(step, 0, 255);
    if (step == brightness_) {
        return;
    }
    brightness_ = step;
    makeDimTable();
    // Pixels already in the window carry the old brightness, so redrawing only the changed parts
    // would leave a patchwork.
    wholeTarget_ = true;
}

void WindowPicture::makeDimTable() {
    for (std::size_t level = 0; level < dim_.size(); ++level) {
        // Rounds down: level 200 at brightness 128 becomes 100. At 255 each level maps to itself.
        dim_[level] = static_cast<std::uint8_t>(level * static_cast<std::size_t>(brightness_) / 255);
    }
}

const std::vector<Rect>& WindowPicture::show(const std::uint32_t* frame, std::int32_t pitch,
                                             std::span<const Rect> changed, const Target& target) {
    written_.clear();
    if (!target.pixels || target.size.x <= 0 || target.size.y <= 0) {
        return written_;
    }
    if (target.size != letterbox_.output()) {
        fitTo(target.size);
    }
    if (wholeTarget_) {
        clearTarget(target);
        write(frame, pitch, wholePicture, target);
        // Replaces the rectangle write recorded, since the cleared bars must reach the window too.
        written_.assign(1, {0, 0, target.size.x, target.size.y});
        wholeTarget_ = false;
        return written_;
    }
    for (const Rect& part : changed) {
        write(frame, pitch, onPicture(part), target);
    }
    return written_;
}

void WindowPicture::fitTo(Point size) {
    letterbox_ = Letterbox(size);
    const Rect& shown = letterbox_.picture();
    // Entries over the bars stay 0 and are not read, because write stays within the picture's
    // columns and rows.
    columnShown_.assign(static_cast<std::size_t>(size.x), 0);
    for (std::int32_t x = shown.x; x < shown.x + shown.width; ++x) {
        columnShown_[static_cast<std::size_t>(x)] = letterbox_.toPicture({x, 0}).x;
    }
    rowShown_.assign(static_cast<std::size_t>(size.y), 0);
    for (std::int32_t y = shown.y; y < shown.y + shown.height; ++y) {
        rowShown_[static_cast<std::size_t>(y)] = letterbox_.toPicture({0, y}).y;
    }
    wholeTarget_ = true;
}

void WindowPicture::clearTarget(const Target& target) const {
    for (std::int32_t y = 0; y < target.size.y; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        std::fill(row, row + target.size.x, 0u);
    }
}

void WindowPicture::write(const std::uint32_t* frame, std::int32_t pitch, const Rect& part,
                          const Target& target) {
    const std::int32_t left = letterbox_.firstColumnShowing(part.x);
    const std::int32_t right = letterbox_.firstColumnShowing(part.x + part.width);
    const std::int32_t top = letterbox_.firstRowShowing(part.y);
    const std::int32_t bottom = letterbox_.firstRowShowing(part.y + part.height);
    // In a shrunken window a narrow part may own no output pixel: at half size, frame column 1
    // runs from offset 1 to 1.
    if (left >= right || top >= bottom) {
        return;
    }
    // At one to one, columns differ only by the picture's offset, so whole runs can be copied. Any
    // dimming needs the per-pixel path.
    const bool copied = letterbox_.isOneToOne() && brightness_ == 255;
    for (std::int32_t y = top; y < bottom; ++y) {
        const std::uint32_t* source =
            frame + static_cast<std::size_t>(rowShown_[static_cast<std::size_t>(y)]) * pitch;
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        if (copied) {
            std::copy(source + part.x, source + part.x + part.width, row + left);
            continue;
        }
        for (std::int32_t x = left; x < right; ++x) {
            row[x] = dimmed(source[columnShown_[static_cast<std::size_t>(x)]]);
        }
    }
    written_.push_back({left, top, right - left, bottom - top});
}

std::uint32_t WindowPicture::dimmed(std::uint32_t pixel) const {
    if (brightness_ == 255) {
        return pixel;
    }
    // The unused top byte becomes 0 here, while full brightness passes it through unchanged.
    return std::uint32_t{dim_[(pixel >> 16) & 0xFF]} << 16 | std::uint32_t{dim_[(pixel >> 8) & 0xFF]} << 8 |
           dim_[pixel & 0xFF];
}
