# Builds for the browser with Debian's Emscripten: its own toolchain file, and on top of it the
# prefix that `scripts/build-deps web` fills and this machine's node quirks.
#   emcmake cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-emscripten.cmake ...
# (plain `cmake` works as well: this file loads Emscripten's.)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

cmake_path(SET GRIDBLOOM_DEFAULT_DEPS_PREFIX NORMALIZE
           "${CMAKE_CURRENT_LIST_DIR}/../build/web/deps/prefix")
set(GRIDBLOOM_DEPS_PREFIX "${GRIDBLOOM_DEFAULT_DEPS_PREFIX}"
    CACHE PATH "Where scripts/build-deps installed the browser builds of SDL2, libogg and libvorbis")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRIDBLOOM_DEPS_PREFIX)
list(PREPEND CMAKE_FIND_ROOT_PATH "${GRIDBLOOM_DEPS_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${GRIDBLOOM_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# SDL's audio back end calls two JavaScript helpers that emcc only links in on request (its own
# SDL2 port asks for them the same way); without them opening audio throws in the page. The
# quotes keep the shell from expanding the $ names.
set(CMAKE_EXE_LINKER_FLAGS_INIT "'-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall'")

# emcc's JavaScript optimiser needs node's acorn module, which Debian keeps in /usr/share/nodejs;
# a node that is not Debian's own does not look there. Configure-time checks see the variable
# from here, build steps through the launchers (links are where the optimiser runs).
set(GRIDBLOOM_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} "${GRIDBLOOM_NODE_PATH}")
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER env "NODE_PATH=${GRIDBLOOM_NODE_PATH}")
endforeach()

# CTest runs programs under node. Emscripten 3.1.6 loads the .wasm with fetch() whenever fetch
# exists, and node 18+ has one that rejects file paths: turn it off. (emcmake's own emulator adds
# --experimental-wasm-threads, which node 20 refuses; this setting takes its place.)
find_program(GRIDBLOOM_NODE NAMES node nodejs)
if(GRIDBLOOM_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${GRIDBLOOM_NODE};--no-experimental-fetch")
endif()
