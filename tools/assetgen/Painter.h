#pragma once

#include "Canvas.h"
#include "FontLibrary.h"
#include "Geometry.h"

#include <cstdint>

namespace assetgen {

// The recurring motifs of the art: circuit backdrops, the title lettering, framed boxes, panels,
// buttons and sparks running along a trace.
class Painter {
public:
    enum class Look { Normal, Over, Pressed };

    Painter(const Canvas& canvas, FontLibrary& fonts) : c_(canvas), fonts_(fonts) {}

    void backdrop(geometry::Box box, uint32_t seed) const;
    void boardSockets() const;
    void sidePanel(geometry::Box box) const;
    void title(double cx, double baseline, double size) const;
    void label(double cx, double baseline, double size, std::string_view text, Rgb fill) const;
    void frameBox(geometry::Box box) const;
    void panel(geometry::Box box) const;
    void button(geometry::Box box, std::string_view text, Look look, double glow) const;
    void field(geometry::Box box) const;
    void horizontalTrace(double x0, double x1, double y) const;
    void verticalTrace(double x, double y0, double y1) const;
    // Glowing sparks at fractions `phase` + k / count along a horizontal trace.
    void sparks(double x0, double x1, double y, double phase, int count, bool rightwards) const;
    void blossom(double cx, double cy, double r) const;
    // A closed copper bud, the menu's bullet at rest.
    void bud(double cx, double cy) const;

private:
    const Canvas& c_;
    FontLibrary& fonts_;
};

// The small deterministic generator the art scatters its details with.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) & 0x7fff;
    }
    double unit() { return next() / 32768.0; }
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }

private:
    uint32_t state_;
};

} // namespace assetgen
