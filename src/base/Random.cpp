#include "base/Random.h"

Random& Random::process() {
    static Random generator;
    return generator;
}

std::int32_t Random::next() {
    // Unsigned arithmetic wraps modulo 2^32; the bits kept (16..30) are the same as with any
    // wider unsigned type.
    next_ = next_ * 1103515245u + 12345u;
    return static_cast<std::int32_t>((next_ / 65536u) % 32768u);
}
