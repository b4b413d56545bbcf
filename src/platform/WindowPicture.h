#pragma once
#include "base/Rect.h"
#include "platform/Letterbox.h"
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// What a window shows of the game's frames: writes the changed parts of each frame into the
// window's pixels, scaled into the letterbox and dimmed to the brightness, and says which
// window pixels it wrote, so that an idle screen sends nothing to the window system.
class WindowPicture {
public:
    // The window's pixels: XRGB8888, rows pitch pixels apart.
    struct Target {
        std::uint32_t* pixels = nullptr;
        std::int32_t pitch = 0;
        Point size;
    };

    WindowPicture();

    // Writes into the target the changed parts of the 640 x 480 frame (rows pitch pixels
    // apart), or all of it with the bars when the target needs everything, and returns the
    // rectangles of the target written.
    const std::vector<Rect>& show(const std::uint32_t* frame, std::int32_t pitch,
                                  std::span<const Rect> changed, const Target& target);
    // The next show writes the whole target, bars included: its pixels were lost, or never held
    // this picture.
    void redrawAll() { wholeTarget_ = true; }
    // Scales red, green and blue by step / 255 from the next show on.
    void setBrightness(std::int32_t step);

private:
    void makeDimTable();
    void fitTo(Point size);
    void clearTarget(const Target& target) const;
    void write(const std::uint32_t* frame, std::int32_t pitch, const Rect& part, const Target& target);
    std::uint32_t dimmed(std::uint32_t pixel) const;

    Letterbox letterbox_;
    // The picture column (row) each output column (row) shows.
    std::vector<std::int32_t> columnShown_;
    std::vector<std::int32_t> rowShown_;
    bool wholeTarget_ = true;
    std::int32_t brightness_ = 255;
    std::array<std::uint8_t, 256> dim_{};
    std::vector<Rect> written_;
};
