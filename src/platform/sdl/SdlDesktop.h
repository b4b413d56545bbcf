#pragma once
#include "platform/posix/SpawnDesktop.h"

// The desktop with SDL's message boxes.
class SdlDesktop : public SpawnDesktop {
public:
    void showMessageBox(const std::string& text, const std::string& caption) override;
};
