#include "platform/sdl/SdlKeyCodes.h"
#include <gtest/gtest.h>

namespace {
SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NUM) {
    SDL_Keysym key{};
    key.sym = sym;
    key.scancode = scancode;
    key.mod = mod;
    return key;
}
} // namespace

TEST(SdlKeyCodes, KeysBecomeTheirVirtualKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        int code;
    };
    const Case cases[] = {
        {SDLK_a, 65},          {SDLK_z, 90},
        {SDLK_F1, 112},        {SDLK_F12, 123},
        {SDLK_KP_PLUS, 107},   {SDLK_EQUALS, 187},
        {SDLK_COMMA, 188},     {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190},    {SDLK_KP_MINUS, 109},
        {SDLK_RETURN, 13},     {SDLK_ESCAPE, 27},
        {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},
        {SDLK_SPACE, 32},      {SDLK_LSHIFT, 16},
        {SDLK_RSHIFT, 16},     {SDLK_LEFT, 37},
        {SDLK_DOWN, 40},       {SDLK_LGUI, 91},
        {SDLK_CAPSLOCK, 20},   {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_DIVIDE, 111}, {SDLK_MENU, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyCode(keysym(c.sym)), c.code) << SDL_GetKeyName(c.sym);
    }
}

// On layouts whose digit row types other symbols unshifted (AZERTY gives '&' for the 1 key and '-'
// for the 6 key), the row still gives the digits, as it does on every layout elsewhere.
TEST(SdlKeyCodes, DigitRowCountsByPosition) {
    EXPECT_EQ(virtualKeyCode(keysym(SDLK_AMPERSAND, SDL_SCANCODE_1)), '1');
    EXPECT_EQ(virtualKeyCode(keysym(SDLK_MINUS, SDL_SCANCODE_6)), '6');
    EXPECT_EQ(virtualKeyCode(keysym(SDLK_0, SDL_SCANCODE_0)), '0');
    EXPECT_EQ(virtualKeyCode(keysym(SDLK_MINUS, SDL_SCANCODE_MINUS)), 189);
}

// The keypad's 4, 8, 6 and 2 are arrows without Num Lock and digits with it.
TEST(SdlKeyCodes, KeypadArrowsFollowNumLock) {
    struct Case {
        SDL_Keycode sym;
        int withNumLock;
        int without;
    };
    for (const Case& c : {Case{SDLK_KP_4, 100, 37}, Case{SDLK_KP_8, 104, 38}, Case{SDLK_KP_6, 102, 39},
                          Case{SDLK_KP_2, 98, 40}, Case{SDLK_KP_5, 101, 101}}) {
        EXPECT_EQ(virtualKeyCode(keysym(c.sym, SDL_SCANCODE_UNKNOWN, KMOD_NUM)), c.withNumLock) << c.sym;
        EXPECT_EQ(virtualKeyCode(keysym(c.sym, SDL_SCANCODE_UNKNOWN, KMOD_NONE)), c.without) << c.sym;
    }
}

// A Cyrillic layout gives the letter at the key's position; a Latin layout keeps its own letters
// (AZERTY's A sits where QWERTY has Q) and its punctuation at letter positions (Dvorak).
TEST(SdlKeyCodes, LettersOfAnotherScriptCountByPosition) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int code;
    };
    const Case cases[] = {
        {0x0444, SDL_SCANCODE_A, 'A'}, // ф
        {0x0439, SDL_SCANCODE_Q, 'Q'}, // й
        {0x044C, SDL_SCANCODE_M, 'M'}, // ь
        {0x03C2, SDL_SCANCODE_W, 'W'}, // ς, Greek
        {SDLK_a, SDL_SCANCODE_Q, 'A'},       {SDLK_QUOTE, SDL_SCANCODE_Q, 0},
        {0x00E9, SDL_SCANCODE_2, '2'}, // é on the digit row
        {0x00E7, SDL_SCANCODE_SEMICOLON, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtualKeyCode(keysym(c.sym, c.scancode)), c.code) << std::hex << c.sym;
    }
}
