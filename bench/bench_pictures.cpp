// The start-up read of every picture of the generated data set through Bitmap::load (the file
// system's search folders, the file stream, the decoder), against the floor of reading the same
// files into memory with a plain fread, and the decode alone from bytes already in memory. The
// three passes alternate inside each iteration, so the ratios come from one run; the files are in
// the page cache after the first pass, as they are for a game started a second time.
#include "base/ServiceSlot.h"
#include "io/FileSystem.h"
#include "media/Bitmap.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace {

const char* const dataFolders[] = {"config", "data", "sound", "images"};

struct Picture {
    std::string name;
    std::filesystem::path path;
};

std::vector<Picture> shippedPictures() {
    std::vector<Picture> pictures;
    for (const char* folder : dataFolders) {
        const std::filesystem::path path = std::filesystem::path(GRIDBLOOM_GAME_DIR) / folder;
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(path, error)) {
            if (file.path().extension() == ".bmp") {
                pictures.push_back({file.path().filename().string(), file.path()});
            }
        }
    }
    return pictures;
}

std::vector<std::uint8_t> readWithStdio(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file != nullptr) {
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

template <typename Pass> double seconds(Pass pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadEveryPicture(benchmark::State& state) {
    const std::vector<Picture> pictures = shippedPictures();
    if (pictures.empty()) {
        state.SkipWithError("no generated pictures in " GRIDBLOOM_GAME_DIR);
        return;
    }
    // The file system the pictures load through, for this benchmark only.
    ServiceSlot<FileSystem> files(std::make_unique<FileSystem>());
    for (const char* folder : dataFolders) {
        files.get()->addSearchDirectory(std::string(GRIDBLOOM_GAME_DIR) + "/" + folder + "/");
    }
    std::vector<std::vector<std::uint8_t>> inMemory;
    std::uintmax_t bytes = 0;
    for (const Picture& picture : pictures) {
        inMemory.push_back(readWithStdio(picture.path));
        bytes += inMemory.back().size();
    }
    double loadSeconds = 0;
    double freadSeconds = 0;
    double decodeSeconds = 0;
    int decoded = 0;
    for (auto _ : state) {
        loadSeconds += seconds([&] {
            for (const Picture& picture : pictures) {
                const auto bitmap = Bitmap::load(picture.name);
                decoded += bitmap ? 1 : 0;
                benchmark::DoNotOptimize(bitmap);
            }
        });
        freadSeconds += seconds([&] {
            for (const Picture& picture : pictures) {
                benchmark::DoNotOptimize(readWithStdio(picture.path));
            }
        });
        decodeSeconds += seconds([&] {
            for (const std::vector<std::uint8_t>& file : inMemory) {
                benchmark::DoNotOptimize(Bitmap::decode(std::span<const std::uint8_t>(file)));
            }
        });
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["pictures"] = static_cast<double>(pictures.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["decoded"] = decoded / passes;
    state.counters["load_ms"] = loadSeconds / passes * 1e3;
    state.counters["fread_ms"] = freadSeconds / passes * 1e3;
    state.counters["decode_ms"] = decodeSeconds / passes * 1e3;
    state.counters["load_over_fread"] = loadSeconds / freadSeconds;
    state.counters["load_over_fread_and_decode"] = loadSeconds / (freadSeconds + decodeSeconds);
}
BENCHMARK(BM_LoadEveryPicture)->Unit(benchmark::kMillisecond);

} // namespace
