#pragma once
#include <SDL.h>

// The virtual-key code (Windows numbering) of an SDL key, or 0 for keys the game has no code for.
// The digit row counts by key position, as virtual-key codes do on every keyboard layout; so do
// the letter keys of a layout whose letters are not Latin.
int virtualKeyCode(const SDL_Keysym& key);
