#pragma once
#include <cstdio>
#include <string>

// Durable writes of the files the game saves.
namespace filesync {
// Forces what was written to an open file onto the disk; false when the system could not.
bool toDisk(std::FILE* file);
// Forces the folder's entries (a file renamed into it) onto the disk; false when the system
// could not, which some file systems never can.
bool folderToDisk(const std::string& folder);
} // namespace filesync
