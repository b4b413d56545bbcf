// The file streams hand out one byte per virtual call over 4096-byte blocks. This compares a
// whole-file pass through FileReader/FileWriter with the same pass through stdio's
// getc/putc on one file in one run, so "ratio" is the streams' cost relative to stdio.
#include "io/FileReader.h"
#include "io/FileWriter.h"
#include "support/ScratchFolder.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr std::size_t FileSize = 1 << 20;

// The megabyte file in a folder of the run's own.
std::string benchFile(const ScratchFolder& folder) {
    return (folder.path() / "megabyte.bin").string();
}

void makeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (std::size_t i = 0; i < FileSize; ++i) {
        std::fputc(static_cast<int>(i * 31 % 251), file);
    }
    std::fclose(file);
}

template <typename Pass> double seconds(Pass pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long readWithStreams(const std::string& path) {
    FileReader reader(path);
    long sum = 0;
    while (!reader.atEnd()) {
        char c = 0;
        reader.get(c);
        sum += static_cast<unsigned char>(c);
    }
    return sum;
}

long readWithStdio(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    long sum = 0;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        sum += c;
    }
    std::fclose(file);
    return sum;
}

void writeWithStreams(const std::string& path) {
    FileWriter writer(path, "create");
    for (std::size_t i = 0; i < FileSize; ++i) {
        writer.put(static_cast<char>(i));
    }
}

void writeWithStdio(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (std::size_t i = 0; i < FileSize; ++i) {
        std::putc(static_cast<int>(i & 0xff), file);
    }
    std::fclose(file);
}

void BM_ReadMegabyte(benchmark::State& state) {
    const ScratchFolder folder("gridbloom-bench-stream");
    const std::string path = benchFile(folder);
    makeFile(path);
    double streams = 0;
    double stdio = 0;
    for (auto _ : state) {
        streams += seconds([&] { benchmark::DoNotOptimize(readWithStreams(path)); });
        stdio += seconds([&] { benchmark::DoNotOptimize(readWithStdio(path)); });
    }
    state.counters["ratio"] = streams / stdio;
    state.counters["MB/s"] = static_cast<double>(state.iterations()) / streams;
}
BENCHMARK(BM_ReadMegabyte)->Unit(benchmark::kMillisecond);

void BM_WriteMegabyte(benchmark::State& state) {
    const ScratchFolder folder("gridbloom-bench-stream");
    const std::string path = benchFile(folder);
    double streams = 0;
    double stdio = 0;
    for (auto _ : state) {
        streams += seconds([&] { writeWithStreams(path); });
        stdio += seconds([&] { writeWithStdio(path); });
    }
    state.counters["ratio"] = streams / stdio;
    state.counters["MB/s"] = static_cast<double>(state.iterations()) / streams;
}
BENCHMARK(BM_WriteMegabyte)->Unit(benchmark::kMillisecond);

} // namespace
