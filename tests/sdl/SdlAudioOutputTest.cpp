#include "platform/sdl/SdlAudioOutput.h"
#include "support/Environment.h"
#include <gtest/gtest.h>

#ifdef __linux__
// Without any sound device the game runs silent and keeps the terminal quiet: the sound
// library SDL picks (ALSA, when no sound server runs) prints nothing, and the output says why it
// is closed for the log.
TEST(SdlAudioOutput, WithoutASoundDeviceTheTerminalStaysQuiet) {
    environment::unset("SDL_AUDIODRIVER");
    testing::internal::CaptureStderr();
    std::string failure;
    bool opened = false;
    {
        SdlAudioOutput output;
        opened = output.isOpen();
        failure = output.openFailure();
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    if (opened) {
        GTEST_SKIP() << "this machine has a sound device";
    }
    EXPECT_EQ(printed, "");
    EXPECT_NE(failure, "");
}
#endif

TEST(SdlAudioOutput, AnOpenDeviceHasNoFailureToTell) {
    environment::set("SDL_AUDIODRIVER", "dummy");
    {
        SdlAudioOutput output;
        EXPECT_TRUE(output.isOpen());
        EXPECT_EQ(output.openFailure(), "");
    }
    environment::unset("SDL_AUDIODRIVER");
}
