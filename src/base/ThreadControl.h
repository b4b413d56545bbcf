#pragma once
#include <cstdint>

// Scheduling of the calling process's threads. Declared here, below every folder that runs a
// thread, and defined by the platform layer of each system.
namespace threadcontrol {
// The operating system's id of the calling thread.
std::int64_t currentThreadId();
// Sets the niceness of a thread of this process (negative is more urgent); returns false when the
// system refused, for example when raising it needs privileges the process lacks.
bool setNiceness(std::int64_t threadId, int niceness);
} // namespace threadcontrol
