#pragma once
#include <SDL.h>

// The virtual-key code (Windows numbering) of an SDL key, or 0 for keys the game has no code for.
int virtualKeyCode(SDL_Keycode key);
