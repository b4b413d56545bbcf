/*
 * Draws sixteen bytes from the kernel's random source and spells each as two hexadecimal digits,
 * high half first.
 */
#include "protocol/ClientIdentity.h"
#include <array>
#include <cstdint>
#include <sys/random.h>

std::optional<std::string> freshClientIdentity() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // A call may deliver fewer bytes than asked for, so the loop requests the rest.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}
