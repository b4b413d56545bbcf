#pragma once

#include "DataSet.h"
#include "Geometry.h"

#include <string>

namespace assetgen {

// Screens composed from the generated data the way the game composes them (background, tiles, HUD
// text, overlays, buttons, pointer), written as pictures for review.
class Mockup {
public:
    explicit Mockup(const DataSet& data) : data_(data) {}
    void write(const std::string& folder) const;

private:
    void draw(Picture& screen, const std::string& animation, int x, int y, int frame = 0) const;
    void text(Picture& screen, const std::string& font, geometry::Box box, const std::string& s,
              int flags) const;
    void board(Picture& screen, bool solved) const;
    void buttons(Picture& screen, const std::vector<geometry::ButtonSpec>& specs) const;
    Picture game(bool solved) const;
    Picture blossom() const;

    const DataSet& data_;
};

} // namespace assetgen
