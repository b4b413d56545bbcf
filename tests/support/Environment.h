#pragma once
#include <cstdlib>
#include <string>

// Sets and clears environment variables of the test process on both systems (Windows has no
// setenv; its _putenv_s with an empty value removes the variable).
namespace environment {
inline void set(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unset(const std::string& name) {
#ifdef _WIN32
    _putenv_s(name.c_str(), "");
#else
    unsetenv(name.c_str());
#endif
}
} // namespace environment
