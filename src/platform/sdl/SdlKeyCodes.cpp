/*
 * Finds the code of a key by a chain of tests in which the first match wins. The digit row goes by
 * position, before the symbol is looked at; letters, digits, keypad and function keys follow as
 * ranges, and the table takes the rest. The order matters: the keypad arrows must be tried before
 * the keypad digits.
 */
#include "platform/sdl/SdlKeyCodes.h"
#include <array>
#include <utility>

namespace {
// Several keys may share a code: both Shift keys give 16, and Return and the keypad's Enter both
// give 13.
constexpr std::array<std::pair<SDL_Keycode, int>, 40> keyTable = {{
    {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},        {SDLK_RETURN, 13},      {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},   {SDLK_RSHIFT, 16},    {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},     {SDLK_RALT, 18},      {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},   {SDLK_SPACE, 32},     {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},      {SDLK_HOME, 36},      {SDLK_LEFT, 37},        {SDLK_UP, 38},
    {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},      {SDLK_INSERT, 45},      {SDLK_DELETE, 46},
    {SDLK_LGUI, 91},     {SDLK_RGUI, 92},      {SDLK_APPLICATION, 93}, {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110},  {SDLK_KP_DIVIDE, 111},
    {SDLK_EQUALS, 187},  {SDLK_PLUS, 187},     {SDLK_COMMA, 188},      {SDLK_LESS, 188},
    {SDLK_MINUS, 189},   {SDLK_PERIOD, 190},   {SDLK_GREATER, 190},    {SDLK_NUMLOCKCLEAR, 144},
}};
constexpr std::array<std::pair<SDL_Keycode, int>, 4> keypadArrows = {{
    {SDLK_KP_4, 37},
    {SDLK_KP_8, 38},
    {SDLK_KP_6, 39},
    {SDLK_KP_2, 40},
}};
} // namespace

int virtualKeyCode(const SDL_Keysym& keysym) {
    // A French layout gives an ampersand on the first key of this row, which still has to count as
    // '1'. SDL's scancodes run from 1 to 9 with 0 after them, so 0 has a test of its own.
    if (keysym.scancode >= SDL_SCANCODE_1 && keysym.scancode <= SDL_SCANCODE_9) {
        return '1' + (keysym.scancode - SDL_SCANCODE_1);
    }
    if (keysym.scancode == SDL_SCANCODE_0) {
        return '0';
    }
    const SDL_Keycode key = keysym.sym;
    if (key >= SDLK_a && key <= SDLK_z) {
        return 'A' + (key - SDLK_a);
    }
    // A layout of another script (Cyrillic, Greek) gives its own letter: the key's position
    // stands in for it, so the game's letter keys work on every layout.
    const bool otherScript = (key & SDLK_SCANCODE_MASK) == 0 && key >= 0x80;
    // The Cyrillic letter on the A key (0x444) gives 'A'. Arrows and function keys carry the
    // scancode mask in their key code, which keeps them out.
    if (otherScript && keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
        return 'A' + (keysym.scancode - SDL_SCANCODE_A);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    // Without Num Lock the keypad's 4, 8, 6 and 2 are its arrows, as they are on Windows.
    if ((keysym.mod & KMOD_NUM) == 0) {
        for (const auto& [pad, arrow] : keypadArrows) {
            if (key == pad) {
                return arrow;
            }
        }
    }
    // SDL's keypad codes also run from 1 to 9 and then 0: keypad 7 gives 97 + 6 = 103. Keypad 5
    // comes here even without Num Lock and gives 101.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return 97 + (key - SDLK_KP_1);
    }
    if (key == SDLK_KP_0) {
        return 96;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return 112 + (key - SDLK_F1);
    }
    for (const auto& [sdlKey, code] : keyTable) {
        if (sdlKey == key) {
            return code;
        }
    }
    return 0;
}
