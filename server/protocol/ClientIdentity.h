#pragma once
#include <optional>
#include <string>

// Fresh client identities: 128 bits from the system's cryptographic source, as 32 lowercase
// hexadecimal digits. None when the source fails (the request is then refused).
std::optional<std::string> freshClientIdentity();
