// Alt+Enter with every animation and font of the generated data set loaded, as after the
// loading screen: DDRenderer2D::toggleWindowed over an in-memory display, against the same switch
// with every registered image dropping its surfaces before and reading its picture again after
// (what a renderer that loses its surfaces has to do). The two alternate inside each iteration,
// so the ratio comes from one run. The settings file is written into a folder of the run's own.
#include "2d/DDRenderer2D.h"
#include "2d/SurfaceHolder.h"
#include "application/Services.h"
#include "base/ServiceSlot.h"
#include "io/FileSystem.h"
#include "media/AnimationData.h"
#include "media/AnimationPlayer.h"
#include "media/FontHandle.h"
#include "media/Image.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ScratchFolder.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const dataFolders[] = {"config", "data", "sound", "images"};
constexpr const char* settingsFile = "DDRenderer2D.xml";

// Keeps its own list of the registered images, so the benchmark can rebuild them all.
class RebuildingRenderer : public DDRenderer2D {
public:
    using DDRenderer2D::DDRenderer2D;

    ImageToken registerImage(SurfaceHolder& holder) override {
        const ImageToken token = DDRenderer2D::registerImage(holder);
        images_.emplace_back(token, dynamic_cast<Image*>(&holder));
        return token;
    }
    void unregisterImage(ImageToken token) override {
        std::erase_if(images_, [token](const auto& entry) { return entry.first == token; });
        DDRenderer2D::unregisterImage(token);
    }

    void toggleRebuildingEveryImage() {
        for (auto& [token, image] : images_) {
            image->releaseSurfaces();
        }
        toggleWindowed();
        for (auto& [token, image] : images_) {
            image->load();
        }
    }
    std::size_t imageCount() const { return images_.size(); }

private:
    std::vector<std::pair<ImageToken, Image*>> images_;
};

std::vector<std::string> shippedNames(const std::string& extension) {
    std::vector<std::string> names;
    for (const char* folder : dataFolders) {
        std::error_code error;
        for (const auto& file :
             std::filesystem::directory_iterator(std::filesystem::path(GRIDBLOOM_GAME_DIR) / folder, error)) {
            if (file.path().extension() == extension) {
                names.push_back(file.path().stem().string());
            }
        }
    }
    return names;
}

template <typename Pass> double seconds(Pass pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ToggleWindowed(benchmark::State& state) {
    const ScratchFolder settings("gridbloom-bench-toggle");
    std::ofstream(settings.path() / settingsFile) << "<DDRenderer2D windowed=\"TRUE\"/>";
    HeadlessPlatform headless;
    const Services services(headless.platform);
    FileSystem& files = FileSystem::instance();
    files.setPlayerFolder(PlayerFolder::settings, settings.path().string());
    for (const char* folder : dataFolders) {
        files.addSearchDirectory(std::string(GRIDBLOOM_GAME_DIR) + "/" + folder + "/");
    }
    HeadlessDisplay display;
    ServiceSlot<Renderer> rebuilding(std::make_unique<RebuildingRenderer>(display));
    auto& renderer = static_cast<RebuildingRenderer&>(*rebuilding.get());
    std::vector<AnimationPlayer> animations;
    for (const std::string& name : shippedNames(".anm")) {
        animations.emplace_back(name);
    }
    std::vector<FontHandle> fonts;
    for (const std::string& name : shippedNames(".fnt")) {
        fonts.emplace_back(name);
    }
    if (animations.empty()) {
        state.SkipWithError("no generated data in " GRIDBLOOM_GAME_DIR);
    }
    double keepSeconds = 0;
    double rebuildSeconds = 0;
    for (auto _ : state) {
        keepSeconds += seconds([&] { renderer.toggleWindowed(); });
        rebuildSeconds += seconds([&] { renderer.toggleRebuildingEveryImage(); });
    }
    std::size_t drawable = 0;
    for (const AnimationPlayer& animation : animations) {
        drawable += animation.currentSurface() != nullptr ? 1 : 0;
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["images"] = static_cast<double>(renderer.imageCount());
    state.counters["drawable_animations"] = static_cast<double>(drawable);
    state.counters["toggle_ms"] = keepSeconds / passes * 1e3;
    state.counters["rebuild_ms"] = rebuildSeconds / passes * 1e3;
    state.counters["rebuild_over_toggle"] = rebuildSeconds / keepSeconds;
    animations.clear();
    fonts.clear();
}
BENCHMARK(BM_ToggleWindowed)->Unit(benchmark::kMillisecond);

} // namespace
