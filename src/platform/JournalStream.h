#pragma once
#include <cstdint>
#include <string_view>

// Whether a standard stream of the process is a stream of the system's journal, which reads a
// priority from the "<N>" that begins a line. A service manager that connects a program's output
// to the journal names that stream in JOURNAL_STREAM, as "DEVICE:INODE" in decimal. Defined by the
// POSIX platform layer, for the hiscore server.
namespace journalstream {
enum class StandardStream { output, error };
// True when JOURNAL_STREAM names the file the stream is open on.
bool connects(StandardStream stream);
// Whether a value of JOURNAL_STREAM names the file with this device and inode; a value that is
// not two decimal numbers around a colon names none.
bool names(std::string_view value, std::uint64_t device, std::uint64_t inode);
} // namespace journalstream
