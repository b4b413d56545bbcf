# The browser build (with cmake/toolchain-emscripten.cmake): the game's libraries, the browser
# platform of src/platform/web/ and the page in GRIDBLOOM_WEB_DIR, with the data a native build
# generated (GRIDBLOOM_WEB_DATA_DIR) packed beside it. The test page (its own folder) adds the
# probe that the browser tests read the game through.
set(GRIDBLOOM_WEB_DATA_DIR "" CACHE PATH "The generated game data: a native build's game folder")
set(GRIDBLOOM_WEB_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page and the files it loads are laid out")
set(GRIDBLOOM_WEB_TEST_DIR ${CMAKE_BINARY_DIR}/test-site CACHE PATH "Where the test page is laid out")
if(NOT IS_DIRECTORY "${GRIDBLOOM_WEB_DATA_DIR}/config")
  message(FATAL_ERROR "GRIDBLOOM_WEB_DATA_DIR (${GRIDBLOOM_WEB_DATA_DIR}) holds no generated game data")
endif()

find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis ogg)

# Emscripten 3.1.6's libc++ predates <stop_token> and make_unique_for_overwrite: the folder
# holds them for this build alone.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web-include)
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web-include/gridbloom-libcxx-compat.h>")

set(GRIDBLOOM_WEB_SOURCE ${PROJECT_SOURCE_DIR}/src/platform/web)

# The toolchain's request for SDL's two audio helpers reaches the cache without its quotes, so
# the shell of a link step would expand the $ names to nothing; gridbloom-library.js asks for the
# helpers itself.
string(REPLACE "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall" "" CMAKE_EXE_LINKER_FLAGS
               "${CMAKE_EXE_LINKER_FLAGS}")

# The system services of the page: the steady clock, the browser's storage behind the file
# writer's syncs, one thread.
function(gridbloom_web_system_library)
  add_library(gridbloom_system STATIC platform/posix/SteadyClock.cpp platform/web/FileSync.cpp
                                      platform/web/HeapTrim.cpp platform/web/ThreadControl.cpp)
  target_include_directories(gridbloom_system PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  gridbloom_warnings(gridbloom_system)
endfunction()

# Link settings of both pages' programs.
set(GRIDBLOOM_WEB_LINK_OPTIONS
  # Our own page loads the program (emcc's HTML output does not work with this Emscripten).
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  # The data comes as a package of its own (gridbloom-data.js); the program keeps the file
  # system and IndexedDB's for the player's folders.
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  --js-library ${GRIDBLOOM_WEB_SOURCE}/gridbloom-library.js
  --pre-js ${GRIDBLOOM_WEB_SOURCE}/gridbloom-pre.js)

# The data package: every file of the four data folders, at /game, once their HiScoreSync.xml is
# seen to name this build's hiscore server (cmake/CheckHiScoreSync.cmake).
function(gridbloom_web_data_package)
  set(package ${CMAKE_BINARY_DIR}/data-package)
  set(stamp ${package}/package.stamp)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${GRIDBLOOM_WEB_DATA_DIR}/config/* ${GRIDBLOOM_WEB_DATA_DIR}/data/*
       ${GRIDBLOOM_WEB_DATA_DIR}/sound/* ${GRIDBLOOM_WEB_DATA_DIR}/images/*)
  add_custom_command(
    OUTPUT ${stamp} ${package}/gridbloom.data.gz ${package}/gridbloom-data.js
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${GRIDBLOOM_HISCORE_SETTINGS_FILE}
            -DFILE=${GRIDBLOOM_WEB_DATA_DIR}/config/HiScoreSync.xml -P ${PROJECT_SOURCE_DIR}/cmake/CheckHiScoreSync.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package}
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${GRIDBLOOM_NODE_PATH}
            python3 /usr/share/emscripten/tools/file_packager.py ${package}/gridbloom.data
            --preload ${GRIDBLOOM_WEB_DATA_DIR}/config@/game/config ${GRIDBLOOM_WEB_DATA_DIR}/data@/game/data
                      ${GRIDBLOOM_WEB_DATA_DIR}/sound@/game/sound ${GRIDBLOOM_WEB_DATA_DIR}/images@/game/images
            --js-output=${package}/gridbloom-data.js --no-node
    COMMAND gzip -9 -n -k -f ${package}/gridbloom.data
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${data_files} ${GRIDBLOOM_HISCORE_SETTINGS_FILE}
    COMMENT "Packing the game data for the browser"
    VERBATIM)
  add_custom_target(gridbloom_web_data DEPENDS ${stamp})
endfunction()

# One page: the program, the data package and the page's own files (with extra_files) in folder.
# Each file is copied whenever it changes, whether or not the program is linked again.
function(gridbloom_web_page target folder extra_sources test_script extra_files)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/src/WebMain.cpp ${extra_sources})
  target_link_libraries(${target} PRIVATE gridbloom_core gridbloom_web)
  gridbloom_warnings(${target})
  target_link_options(${target} PRIVATE ${GRIDBLOOM_WEB_LINK_OPTIONS})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME gridbloom SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${folder}
                        LINK_DEPENDS "${GRIDBLOOM_WEB_SOURCE}/gridbloom-library.js;${GRIDBLOOM_WEB_SOURCE}/gridbloom-pre.js")
  add_dependencies(${target} gridbloom_web_data)
  set(GRIDBLOOM_WEB_TEST_SCRIPT "${test_script}")
  configure_file(${GRIDBLOOM_WEB_SOURCE}/page/index.html ${folder}/index.html @ONLY)
  set(package ${CMAKE_BINARY_DIR}/data-package)
  set(copies)
  foreach(file ${package}/gridbloom.data.gz ${package}/gridbloom-data.js ${GRIDBLOOM_WEB_SOURCE}/page/gridbloom-page.js
               ${GRIDBLOOM_WEB_SOURCE}/page/gridbloom.css ${extra_files})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${folder}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${folder}/${name}
                       DEPENDS ${file} VERBATIM)
    list(APPEND copies ${folder}/${name})
  endforeach()
  add_custom_target(${target}_files DEPENDS ${copies})
  add_dependencies(${target}_files gridbloom_web_data)
  add_dependencies(${target} ${target}_files)
endfunction()

# The browser platform and the two pages.
function(gridbloom_web_game)
  add_library(gridbloom_web STATIC
    platform/sdl/SdlAudioOutput.cpp platform/sdl/SdlDisplay.cpp platform/sdl/SdlKeyCodes.cpp
    platform/sdl/SdlScreenSaver.cpp platform/sdl/SdlWindowSystem.cpp platform/web/FetchHttpClient.cpp
    platform/web/WebDesktop.cpp platform/web/WebPlatform.cpp)
  target_include_directories(gridbloom_web PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(gridbloom_web PUBLIC gridbloom_platform gridbloom_system SDL2::SDL2)
  gridbloom_warnings(gridbloom_web)

  gridbloom_web_data_package()
  gridbloom_web_page(gridbloom ${GRIDBLOOM_WEB_DIR} "" "" "")
  gridbloom_web_page(gridbloom_test_page ${GRIDBLOOM_WEB_TEST_DIR} ${PROJECT_SOURCE_DIR}/tests/web/GameProbe.cpp
                     "<script src=\"game-probe.js\"></script>" ${PROJECT_SOURCE_DIR}/tests/web/game-probe.js)
  target_link_options(gridbloom_test_page PRIVATE "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_gridbloom_game_probe']")
  target_include_directories(gridbloom_test_page PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(gridbloom_test_page PROPERTIES EXCLUDE_FROM_ALL ON)

  # The check of this build's <stop_token>, run under node by tests/web/run.
  add_executable(stop_token_check ${PROJECT_SOURCE_DIR}/tests/web/StopTokenCheck.cpp)
  gridbloom_warnings(stop_token_check)
  target_link_options(stop_token_check PRIVATE -sENVIRONMENT=node)
  set_target_properties(stop_token_check PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${GRIDBLOOM_WEB_TEST_DIR}/checks
                        EXCLUDE_FROM_ALL ON)
endfunction()

add_subdirectory(src)
