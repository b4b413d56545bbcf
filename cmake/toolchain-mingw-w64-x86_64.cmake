# Cross-builds for 64-bit Windows with Debian's mingw-w64 and runs the results under Wine.
#   cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64-x86_64.cmake ...
# SDL2, libogg and libvorbis come from the prefix that `scripts/build-deps windows` fills.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix compilers: the -win32 ones have no std::thread or std::mutex.
set(GRIDBLOOM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GRIDBLOOM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GRIDBLOOM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GRIDBLOOM_MINGW_TRIPLE}-windres)

cmake_path(SET GRIDBLOOM_DEFAULT_DEPS_PREFIX NORMALIZE
           "${CMAKE_CURRENT_LIST_DIR}/../build/windows/deps/prefix")
set(GRIDBLOOM_DEPS_PREFIX "${GRIDBLOOM_DEFAULT_DEPS_PREFIX}"
    CACHE PATH "Where scripts/build-deps installed the Windows builds of SDL2, libogg and libvorbis")
# try_compile projects read this file again without the cache: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRIDBLOOM_DEPS_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${GRIDBLOOM_DEPS_PREFIX}" /usr/${GRIDBLOOM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must see only the Windows libraries, never the machine's own .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${GRIDBLOOM_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Every program is one self-contained .exe: no libstdc++, libgcc or winpthread DLLs to ship or
# to point Wine at.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest (and any build step that runs a program it built) goes through Wine. The caller sets
# WINEPREFIX (a private one per build), WINEDEBUG=-all and, for programs that open a window,
# DISPLAY.
find_program(GRIDBLOOM_WINE wine)
if(GRIDBLOOM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GRIDBLOOM_WINE}")
endif()
