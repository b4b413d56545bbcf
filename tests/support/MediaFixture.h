#pragma once
#include "2d/DDRenderer2D.h"
#include "application/Services.h"
#include "base/Colour.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/ScratchFolder.h"
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// A temporary data folder as the only search folder of the file system of a fresh set of
// services, whose renderer is the software one over a headless display, so media load from real
// files and draw real pixels into a back buffer the test reads.
class MediaFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void writeFile(const std::string& name, std::string_view text) const;
    void removeFile(const std::string& name) const;
    // A 24-bit bottom-up BMP whose pixel (x, y) has the colour the function gives.
    void writeBitmap(const std::string& name, std::int32_t width, std::int32_t height,
                     const std::function<Colour(std::int32_t, std::int32_t)>& colourAt) const;

    // The back buffer pixel as a colour.
    Colour pixel(std::int32_t x, std::int32_t y) const;
    // True when no pixel of the back buffer was drawn (all black).
    bool screenIsBlack() const;

    std::unique_ptr<ScratchFolder> scratch_;
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
    HeadlessPlatform headless_;
    std::unique_ptr<Services> services_;
    DDRenderer2D* renderer_ = nullptr;
};

// Readable colours in failure messages.
void PrintTo(const Colour& colour, std::ostream* out);

constexpr Colour black{0, 0, 0};
constexpr Colour magenta{255, 0, 255};
