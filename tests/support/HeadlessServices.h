#pragma once
#include "application/Services.h"
#include "platform/headless/HeadlessPlatform.h"

// A fresh set of the game's services on the headless platform, with the software renderer over an
// in-memory display started, for as long as this lives: for what loads and draws without the game
// application (benchmarks, fuzz targets). Its log is "gamelog.log" in the current folder.
class HeadlessServices {
public:
    HeadlessServices() { services_.startRenderer(); }

private:
    HeadlessPlatform headless_;
    Services services_{headless_.platform};
};
