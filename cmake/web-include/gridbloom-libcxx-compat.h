// The C++20 library functions the game uses that Emscripten 3.1.6's libc++ (LLVM 14) lacks. The
// browser build alone includes this before every C++ file (cmake/Web.cmake); a libc++ that has
// them keeps its own.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t size) {
    return unique_ptr<T>(new remove_extent_t<T>[size]);
}
} // namespace std
#endif
