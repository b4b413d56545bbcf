#pragma once
#include <cstdlib>

// A fuzz target's own checks: a failed one aborts, which libFuzzer reports as a crash with the
// input that caused it.
inline void fuzzCheck(bool condition) {
    if (!condition) {
        std::abort();
    }
}
