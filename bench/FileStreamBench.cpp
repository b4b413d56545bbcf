// The file streams against stdio on one megabyte file, in one run: each pass through the streams
// alternates with the same pass through stdio, so "ratio" is the streams' time over stdio's.
//  - Bytes: one character per call, FileReader::get / FileWriter::put against getc / putc: the
//    path of the XML reader and writer.
//  - Blocks of the size given: FileReader::read / FileWriter::write against fread / fwrite of
//    the same blocks: the path of pictures (one block of the whole file), sounds and music.
// A write pass ends when every byte has reached the file (a flush of both); the durable end of a
// save (the writer forces its file to the disk and renames it) is left out of both timings, so
// that the disk does not hide the streams' own cost. The time column is the streams' pass.
#include "io/FileReader.h"
#include "io/FileWriter.h"
#include "support/ScratchFolder.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t FileSize = 1 << 20;

// The megabyte file in a folder of the run's own.
std::string benchFile(const ScratchFolder& folder) {
    return (folder.path() / "megabyte.bin").string();
}

std::string content() {
    std::string bytes(FileSize, '\0');
    for (std::size_t i = 0; i < FileSize; ++i) {
        bytes[i] = static_cast<char>(i * 31 % 251);
    }
    return bytes;
}

void makeFile(const std::string& path) {
    const std::string bytes = content();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

template <typename Pass> double seconds(Pass pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long sumOf(const char* bytes, std::size_t count) {
    long sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += static_cast<unsigned char>(bytes[i]);
    }
    return sum;
}

long readBytesWithStreams(const std::string& path) {
    FileReader reader(path);
    long sum = 0;
    while (!reader.atEnd()) {
        char c = 0;
        reader.get(c);
        sum += static_cast<unsigned char>(c);
    }
    return sum;
}

long readBytesWithStdio(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    long sum = 0;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        sum += c;
    }
    std::fclose(file);
    return sum;
}

long readBlocksWithStreams(const std::string& path, std::vector<char>& block) {
    FileReader reader(path);
    long sum = 0;
    for (int got = 0; (got = reader.read(block.data(), static_cast<int>(block.size()))) > 0;) {
        sum += sumOf(block.data(), static_cast<std::size_t>(got));
    }
    return sum;
}

long readBlocksWithStdio(const std::string& path, std::vector<char>& block) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    long sum = 0;
    for (std::size_t got = 0; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
        sum += sumOf(block.data(), got);
    }
    std::fclose(file);
    return sum;
}

// Reading and summing every byte, the streams and stdio alternating.
template <typename Streams, typename Stdio>
void compareReads(benchmark::State& state, Streams streams, Stdio stdio) {
    const ScratchFolder folder("gridbloom-bench-stream");
    const std::string path = benchFile(folder);
    makeFile(path);
    const long expected = sumOf(content().data(), FileSize);
    double streamSeconds = 0;
    double stdioSeconds = 0;
    for (auto _ : state) {
        long streamSum = 0;
        long stdioSum = 0;
        const double streamPass = seconds([&] { streamSum = streams(path); });
        streamSeconds += streamPass;
        stdioSeconds += seconds([&] { stdioSum = stdio(path); });
        state.SetIterationTime(streamPass);
        if (streamSum != expected || stdioSum != expected) {
            state.SkipWithError("a pass read other bytes than the file holds");
            return;
        }
    }
    state.counters["ratio"] = streamSeconds / stdioSeconds;
    state.counters["MB/s"] = static_cast<double>(state.iterations()) * FileSize / 1e6 / streamSeconds;
    state.counters["stdio_MB/s"] = static_cast<double>(state.iterations()) * FileSize / 1e6 / stdioSeconds;
}

void BM_ReadBytes(benchmark::State& state) {
    compareReads(state, readBytesWithStreams, readBytesWithStdio);
}
BENCHMARK(BM_ReadBytes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadBlocks(benchmark::State& state) {
    std::vector<char> block(static_cast<std::size_t>(state.range(0)));
    compareReads(
        state, [&](const std::string& path) { return readBlocksWithStreams(path, block); },
        [&](const std::string& path) { return readBlocksWithStdio(path, block); });
}
BENCHMARK(BM_ReadBlocks)
    ->ArgName("block")
    ->Arg(512)
    ->Arg(4096)
    ->Arg(65536)
    ->Arg(FileSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Writing the megabyte, the streams and stdio alternating; each pass is timed until its last
// byte has reached the file, and its file is closed outside the timing.
template <typename Streams, typename Stdio>
void compareWrites(benchmark::State& state, Streams streams, Stdio stdio) {
    const ScratchFolder folder("gridbloom-bench-stream");
    const std::string path = benchFile(folder);
    const std::string bytes = content();
    double streamSeconds = 0;
    double stdioSeconds = 0;
    for (auto _ : state) {
        FileWriter writer(path, "create");
        const double streamPass = seconds([&] {
            streams(writer, bytes);
            writer.flush();
        });
        writer.close();
        streamSeconds += streamPass;
        state.SetIterationTime(streamPass);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        stdioSeconds += seconds([&] {
            stdio(file, bytes);
            std::fflush(file);
        });
        std::fclose(file);
    }
    state.counters["ratio"] = streamSeconds / stdioSeconds;
    state.counters["MB/s"] = static_cast<double>(state.iterations()) * FileSize / 1e6 / streamSeconds;
    state.counters["stdio_MB/s"] = static_cast<double>(state.iterations()) * FileSize / 1e6 / stdioSeconds;
}

void BM_WriteBytes(benchmark::State& state) {
    compareWrites(
        state,
        [](FileWriter& writer, const std::string& bytes) {
            for (const char c : bytes) {
                writer.put(c);
            }
        },
        [](std::FILE* file, const std::string& bytes) {
            for (const char c : bytes) {
                std::putc(static_cast<unsigned char>(c), file);
            }
        });
}
BENCHMARK(BM_WriteBytes)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WriteBlocks(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    compareWrites(
        state,
        [block](FileWriter& writer, const std::string& bytes) {
            for (std::size_t at = 0; at < bytes.size(); at += block) {
                writer.write(std::string_view(bytes).substr(at, block));
            }
        },
        [block](std::FILE* file, const std::string& bytes) {
            for (std::size_t at = 0; at < bytes.size(); at += block) {
                std::fwrite(bytes.data() + at, 1, std::min(block, bytes.size() - at), file);
            }
        });
}
BENCHMARK(BM_WriteBlocks)
    ->ArgName("block")
    ->Arg(512)
    ->Arg(4096)
    ->Arg(65536)
    ->Arg(FileSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
