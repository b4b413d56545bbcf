// Any bytes as a screen's layout (".lay"), read by the game's layout reader over the game's own
// data (the looks, masks and fonts a layout names) and used as a screen uses it: the pointer
// moved onto every widget and off again, pressed and released there, time passing so the
// tool-tips show, drawn. Every action it delivers is one of its buttons'.
#include "FuzzCheck.h"
#include "base/ServiceSlot.h"
#include "gui/ActionListener.h"
#include "gui/Button.h"
#include "gui/Layout.h"
#include "io/FileSystem.h"
#include "io/Logger.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* fuzzedName = "fuzzed";

class Actions : public ActionListener {
public:
    void onAction(const std::string& action) override { delivered.push_back(action); }
    std::vector<std::string> delivered;
};

// The game's data, searched as the game searches it, behind a folder of the fuzzed layout. The
// shipped layouts stay loaded, so the looks they share are not read again for every input.
struct Fixture {
    ScratchFolder scratch{"gridbloom-fuzz-layout"};
    HeadlessServices services;
    Actions shippedActions;
    std::vector<std::unique_ptr<Layout>> shipped;

    Fixture() {
        FileSystem& files = FileSystem::instance();
        files.addSearchDirectory(scratch.path().string() + "/");
        const std::filesystem::path game = GRIDBLOOM_GAME_DIR;
        for (const char* folder : {"config", "data", "sound", "images"}) {
            files.addSearchDirectory((game / folder).string() + "/");
        }
        for (const auto& file : std::filesystem::directory_iterator(game / "data")) {
            if (file.path().extension() == ".lay") {
                shipped.push_back(std::make_unique<Layout>(shippedActions, file.path().stem().string()));
            }
        }
        fuzzCheck(!shipped.empty());
    }
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

std::int32_t clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The centre of the widget and a point just inside its top-left corner.
std::vector<Point> pointsOn(const Widget& widget) {
    const Rect& rect = widget.rect();
    return {{clamped(std::int64_t{rect.x} + rect.width / 2), clamped(std::int64_t{rect.y} + rect.height / 2)},
            {clamped(std::int64_t{rect.x} + 1), clamped(std::int64_t{rect.y} + 1)}};
}

void useAsAScreen(Layout& layout) {
    for (std::size_t i = 0; i < layout.size(); ++i) {
        for (const Point point : pointsOn(layout.widget(i))) {
            layout.mouseMoved(point);
            layout.update(Button::hintDelay + 0.1f);
            layout.draw();
            layout.mousePressed(point, "Left");
            layout.draw();
            layout.mouseReleased(point, "Left");
            layout.mousePressed(point, "Right");
            layout.mouseReleased({-1, -1}, "Right");
        }
    }
    layout.mouseLeft();
    layout.update(1e30f);
    layout.draw();
}

bool isActionOf(const Layout& layout, const std::string& action) {
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (const auto* button = dynamic_cast<const Button*>(&layout.widget(i));
            button && button->action() == action) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& made = fixture();
    // Each input's messages go to a log of its own, which the next input's replaces.
    ServiceSlot<Logger> log(std::make_unique<Logger>(""));
    {
        std::ofstream file(made.scratch.path() / (std::string(fuzzedName) + ".lay"),
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Actions actions;
    {
        Layout layout(actions, fuzzedName);
        useAsAScreen(layout);
        for (const std::string& action : actions.delivered) {
            fuzzCheck(isActionOf(layout, action));
        }
    }
    return 0;
}
