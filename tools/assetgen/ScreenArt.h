#pragma once

#include "DataSet.h"
#include "FontLibrary.h"
#include "Geometry.h"

#include <string>

namespace assetgen {

// Every picture that is not a tile or a glyph: screen backgrounds, overlays, buttons, the progress
// bar, background sparks and the pointer.
class ScreenArt {
public:
    ScreenArt(DataSet& data, FontLibrary& fonts) : data_(data), fonts_(fonts) {}
    void generate();

private:
    void gameScreen();
    void loadingScreen();
    void menuScreen();
    void hiscoreScreen();
    void blossomPanel();
    void entryPanel();
    void confirmPanels();
    void helpPage();
    void keysPage();
    void pausePanel();
    void cursor();

    // Normal, over (pulsing) and pressed looks cut from the picture the button lies on.
    void buttons(const Picture& under, const geometry::ButtonSpec& spec);
    void sparks(const Picture& under, const std::string& name, geometry::Box box, bool rightwards);
    // An overlay drawn on a transparent screen, keyed, then cut to its box.
    Picture overlay(const std::string& name, geometry::Box box, const Picture& screen);

    DataSet& data_;
    FontLibrary& fonts_;
};

} // namespace assetgen
