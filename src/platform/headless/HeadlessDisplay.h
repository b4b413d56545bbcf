#pragma once
#include "platform/Display.h"
#include <cstdint>
#include <string>
#include <vector>

// A display without a screen: keeps the last presented frame and the mode and brightness it
// would show it with, and can write that frame as a 24-bit BMP. Like a window, it takes only
// the changed parts of each frame, so a change left unreported shows as a stale frame.
class HeadlessDisplay : public Display {
public:
    HeadlessDisplay();

    bool present(const std::uint32_t* pixels, int pitch, std::span<const Rect> changed) override;
    bool setFullScreen(bool fullScreen) override;
    bool isFullScreen() const override { return fullScreen_; }
    bool setBrightness(int step) override;

    // The brightness the frame is shown with: always 255 in a window.
    int brightness() const { return brightness_; }
    int presentCount() const { return presentCount_; }
    // The parts the last present changed.
    const std::vector<Rect>& changed() const { return changed_; }
    // The last presented frame as given, XRGB8888, 640 pixels a row; black before the first.
    const std::vector<std::uint32_t>& frame() const { return frame_; }
    std::uint32_t pixel(int x, int y) const { return frame_[static_cast<std::size_t>(y) * width + x]; }
    // The frame as it is shown (brightness applied) as a bottom-up 24-bit BMP file.
    std::string bmpBytes() const;
    // Writes bmpBytes() to the path; false when the file cannot be written.
    bool writeBmp(const std::string& path) const;

private:
    std::vector<std::uint32_t> frame_;
    std::vector<Rect> changed_;
    bool fullScreen_ = false;
    int brightness_ = 255;
    int presentCount_ = 0;
};
