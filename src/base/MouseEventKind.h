#pragma once

// The mouse events a platform reports to the input dispatcher.
enum class MouseEventKind { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp, Wheel, Other };
