#pragma once
#include <cstdio>
#include <optional>
#include <string>

// Durable writes of the files the game saves.
namespace filesync {
// Forces what was written to an open file onto the disk; false when the system could not.
bool toDisk(std::FILE* file);
// Forces the folder's entries (a file renamed into it) onto the disk; false when the system
// could not, which some file systems never can.
bool folderToDisk(const std::string& folder);
// Puts the file at from in the place of the file at to, which it replaces whole, atomically where
// the system can; false when neither it nor a fallback could, leaving from in place.
bool replace(const std::string& from, const std::string& to);
// Creates the file and opens it for writing in binary, never opening a name that exists, whatever
// it is; none (errno EEXIST when the name was taken) when it could not.
std::FILE* createNew(const std::string& path);
// Opens the file for writing in binary, emptied or made, readable and writable by its owner alone
// (an existing file made so too, where the system keeps such modes); none when it could not.
std::FILE* openOwnerOnly(const std::string& path);
// Why no file can be saved into the folder (made with the folders above it when missing): the
// nearest folder that exists and the system's reason, "/home/ann: Permission denied"; none when
// files can be saved there, or the system cannot tell before trying.
std::optional<std::string> whyNoFileCanBeSaved(const std::string& folder);
} // namespace filesync
