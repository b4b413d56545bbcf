#pragma once

// The buttons of a game controller the game listens to, named by where they sit on a common
// controller's face (A the lower one, B the right, X the left, Y the upper); the left stick
// reports as the d-pad's directions.
enum class GamepadButton { Up, Down, Left, Right, A, B, X, Y, Start, Back };
