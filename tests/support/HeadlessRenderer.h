#pragma once
#include "2d/DDRenderer2D.h"
#include "platform/headless/HeadlessDisplay.h"
#include <memory>

// The software renderer over an in-memory display, installed for as long as this lives.
class HeadlessRenderer {
public:
    HeadlessRenderer() { Renderer::install(std::make_unique<DDRenderer2D>(display_)); }
    ~HeadlessRenderer() { Renderer::destroy(); }
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    DDRenderer2D& renderer() { return static_cast<DDRenderer2D&>(Renderer::instance()); }

private:
    HeadlessDisplay display_;
};
