// Any bytes as a WAV file, loaded the game's way (file system, sample registry) and played
// through the converter: nothing may read or write outside its memory.
#include "audio/FormatConverter.h"
#include "audio/SampleSource.h"
#include "io/FileSystem.h"
#include "support/HeadlessServices.h"
#include "support/ScratchFolder.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& folder() {
    static HeadlessServices services;
    static const ScratchFolder scratch("gridbloom-fuzz-wav");
    static const std::filesystem::path path = [] {
        FileSystem::instance().addSearchDirectory(scratch.path().string() + "/");
        return scratch.path();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(folder() / "input.wav", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SampleSource source("input");
    FormatConverter converter;
    converter.setSource(&source);
    std::array<std::uint8_t, 4096> out{};
    for (int i = 0; i < 8 && converter.read(out.data(), {44100, 2, 16}, 1024) == 1024; ++i) {
    }
    return 0;
}
