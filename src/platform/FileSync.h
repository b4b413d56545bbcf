#pragma once
#include <cstdio>

// Durable writes of the files the game saves.
namespace filesync {
// Forces what was written to an open file onto the disk; false when the system could not.
bool toDisk(std::FILE* file);
} // namespace filesync
