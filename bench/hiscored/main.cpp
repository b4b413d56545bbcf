// bench_hiscored: the hiscore server under load. Starts the real server binary on loopback,
// pinned with taskset to 1, 2 and 8 cores, and lets 50 concurrent players (pinned to the other
// cores) do real exchanges for a while against databases of 1,000, 100,000 and 1,000,000
// records. Prints exchanges per second, latency percentiles and the server's CPU time per
// exchange, all measured in the same run. Several server binaries, separated by commas, are
// measured one after the other on each run, each on a fresh copy of the same database, so a
// change is compared with its predecessor under the same load of the machine.
//   bench_hiscored [SERVER-BINARY[,SERVER-BINARY...]] [SECONDS-PER-RUN] [CORES RECORDS]
//   (the last two: that run only)
#include "LoadClient.h"
#include "PinnedServer.h"
#include "SeededDatabase.h"
#include "io/FileSystem.h"
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int players = 50;

struct Run {
    std::size_t cores;
    std::size_t records;
};

struct Result {
    double perSecond = 0;
    double p50 = 0;
    double p99 = 0;
    double max = 0;
    double cpuMilliseconds = 0;
    long exchanges = 0;
    int failures = 0;
};

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Keeps the players off the server's cores.
void pinToCores(std::size_t from, std::size_t to) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t core = from; core < to; ++core) {
        CPU_SET(core, &set);
    }
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

Result measure(const std::string& binary, const std::string& database, std::size_t cores, double seconds,
               std::size_t machineCores) {
    PinnedServer server(binary, database, cores);
    Result result;
    if (server.port() <= 0) {
        std::fprintf(stderr, "the server did not start\n");
        return result;
    }
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int i = 0; i < players; ++i) {
        clients.push_back(std::make_unique<LoadClient>(server.port(), static_cast<std::uint32_t>(i + 1)));
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < players; ++i) {
        threads.emplace_back([&, i] {
            pinToCores(cores, machineCores);
            LoadClient& client = *clients[static_cast<std::size_t>(i)];
            while (!stop) {
                client.exchange();
            }
        });
    }
    // The first exchanges give the players their identities and warm the server up.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpuBefore = server.cpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto ended = std::chrono::steady_clock::now();
    const double cpuAfter = server.cpuSeconds();
    stop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    std::vector<double> latencies;
    for (const auto& client : clients) {
        for (const LoadClient::Sample& sample : client->samples()) {
            if (sample.finished >= started && sample.finished < ended) {
                latencies.push_back(milliseconds(sample.took));
            }
        }
        result.failures += client->failures();
    }
    const auto exchanges = static_cast<long>(latencies.size());
    const auto elapsed = ended - started;
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        return result;
    }
    result.exchanges = exchanges;
    result.perSecond = static_cast<double>(exchanges) / std::chrono::duration<double>(elapsed).count();
    result.p50 = latencies[latencies.size() / 2];
    result.p99 = latencies[latencies.size() * 99 / 100];
    result.max = latencies.back();
    result.cpuMilliseconds =
        exchanges > 0 ? (cpuAfter - cpuBefore) * 1000.0 / static_cast<double>(exchanges) : 0;
    return result;
}

std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

char serverLetter(std::size_t index) {
    return static_cast<char>('A' + index % 26);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> binaries = splitAtCommas(argc > 1 ? argv[1] : GRIDBLOOM_HISCORED);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    const std::size_t machineCores = std::thread::hardware_concurrency();
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("gridbloom-bench-hiscored-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);

    std::vector<Run> runs = {{1, 100000}, {2, 100000}, {8, 100000}, {8, 1000}, {8, 1000000}};
    if (argc > 4) {
        runs = {{static_cast<std::size_t>(std::atol(argv[3])), static_cast<std::size_t>(std::atol(argv[4]))}};
    }
    // Made before the players' threads, which only find in it that no hiscore file can be saved.
    FileSystem::instance();
    std::map<std::size_t, std::unique_ptr<SeededDatabase>> seeds;
    std::printf("hiscore server: %d players, real exchanges (a new result each, new connection each), %.1f s "
                "per run, players on the cores the server does not use (%zu cores here)\n",
                players, seconds, machineCores);
    for (std::size_t i = 0; i < binaries.size(); ++i) {
        std::printf("server %c: %s\n", serverLetter(i), binaries[i].c_str());
    }
    std::printf("%6s %6s %10s %12s %9s %9s %9s %14s %9s\n", "server", "cores", "records", "exchanges/s",
                "p50 ms", "p99 ms", "max ms", "server CPU ms", "failures");
    for (const Run& run : runs) {
        if (run.cores + 2 > machineCores) {
            std::printf(
                "%6s %6zu %10zu   skipped: the machine has too few cores for the server and the players\n",
                "", run.cores, run.records);
            continue;
        }
        auto& seed = seeds[run.records];
        if (!seed) {
            seed = std::make_unique<SeededDatabase>(folder, run.records);
            std::fprintf(stderr, "seeded %zu records in %.1f s\n", run.records, seed->secondsToSeed());
        }
        for (std::size_t i = 0; i < binaries.size(); ++i) {
            const std::string database = seed->copy("run");
            const Result result = measure(binaries[i], database, run.cores, seconds, machineCores);
            std::printf("%6c %6zu %10zu %12.0f %9.2f %9.2f %9.2f %14.3f %9d\n", serverLetter(i), run.cores,
                        run.records, result.perSecond, result.p50, result.p99, result.max,
                        result.cpuMilliseconds, result.failures);
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
