#pragma once
#include "gui/ActionListener.h"
#include "gui/Layout.h"
#include "support/MediaFixture.h"
#include <string>
#include <vector>

// Writes one-frame animations of plain colours and a small hint font into the test's data
// folder, and records the actions a layout delivers.
class GuiFixture : public MediaFixture, public ActionListener {
protected:
    void onAction(const std::string& action) override { actions.push_back(action); }

    void writeLook(const std::string& name, Colour colour, std::int32_t width, std::int32_t height) const {
        writeBitmap(name + ".bmp", width, height, [colour](std::int32_t, std::int32_t) { return colour; });
        writeFile(name + ".anm", "<AnimationData image=\"" + name + ".bmp\" delay=\"1\" dims=\"" +
                                     std::to_string(width) + " " + std::to_string(height) +
                                     "\">\n<Frame p=\"0 0\"/>\n</AnimationData>\n");
    }
    // Every glyph a 4 x 6 block of dark blue, so a hint's text is easy to find on its yellow box.
    void writeHintFont() const {
        writeBitmap("hint.bmp", 4, 6, [](std::int32_t, std::int32_t) { return Colour{0, 0, 80}; });
        std::string font = "<FontData font.height=\"6\" font.image=\"hint.bmp\">\n";
        for (char c = 'a'; c <= 'z'; ++c) {
            font += std::string("<Symbol c=\"") + c + "\" p=\"0 0\" w=\"4\"/>\n";
        }
        writeFile("hint.fnt", font + "</FontData>\n");
    }

    std::vector<std::string> actions;
};
