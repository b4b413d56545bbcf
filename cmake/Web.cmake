# The browser build (with cmake/toolchain-emscripten.cmake): the game's libraries, the browser
# platform of src/platform/web/ and the page in GRIDBLOOM_WEB_DIR, with the data a native build
# generated (GRIDBLOOM_WEB_DATA_DIR) packed beside it and its icons (GRIDBLOOM_WEB_ICON_DIR) as
# the page's. The test page (its own folder) adds the probe that the browser tests read the game
# through.
set(GRIDBLOOM_WEB_DATA_DIR "" CACHE PATH "The generated game data: a native build's game folder")
set(GRIDBLOOM_WEB_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page and the files it loads are laid out")
set(GRIDBLOOM_WEB_TEST_DIR ${CMAKE_BINARY_DIR}/test-site CACHE PATH "Where the test page is laid out")
set(GRIDBLOOM_WEB_ICON_DIR "" CACHE PATH "The desktop icons a native build generated (hicolor layout)")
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
# seen to name this build's hiscore server (cmake/CheckHiScoreSync.cmake). The packager runs in
# the package's folder, so the loader names the package by its name alone, not by a build path.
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
    COMMAND ${CMAKE_COMMAND} -E chdir ${package} ${CMAKE_COMMAND} -E env NODE_PATH=${GRIDBLOOM_NODE_PATH}
            python3 /usr/share/emscripten/tools/file_packager.py gridbloom.data
            --preload ${GRIDBLOOM_WEB_DATA_DIR}/config@/game/config ${GRIDBLOOM_WEB_DATA_DIR}/data@/game/data
                      ${GRIDBLOOM_WEB_DATA_DIR}/sound@/game/sound ${GRIDBLOOM_WEB_DATA_DIR}/images@/game/images
            --js-output=gridbloom-data.js --no-node
    COMMAND ${CMAKE_COMMAND} -DLOADER=${package}/gridbloom-data.js -DDATA=${package}/gridbloom.data
            -P ${PROJECT_SOURCE_DIR}/cmake/WebPackageId.cmake
    COMMAND gzip -9 -n -k -f ${package}/gridbloom.data
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${data_files} ${GRIDBLOOM_HISCORE_SETTINGS_FILE} ${PROJECT_SOURCE_DIR}/cmake/WebPackageId.cmake
    COMMENT "Packing the game data for the browser"
    VERBATIM)
  add_custom_target(gridbloom_web_data DEPENDS ${stamp})
endfunction()

# The page's icon: the generator's desktop icons of the sizes a browser's tab and bookmarks show.
function(gridbloom_web_favicon)
  set(sizes 16 32 48)
  set(icons)
  foreach(size ${sizes})
    set(icon ${GRIDBLOOM_WEB_ICON_DIR}/hicolor/${size}x${size}/apps/gridbloom.png)
    if(NOT EXISTS ${icon})
      message(FATAL_ERROR "GRIDBLOOM_WEB_ICON_DIR (${GRIDBLOOM_WEB_ICON_DIR}) holds no generated icon of ${size}x${size}")
    endif()
    list(APPEND icons ${icon})
  endforeach()
  set(GRIDBLOOM_WEB_FAVICON ${CMAKE_BINARY_DIR}/favicon.ico PARENT_SCOPE)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/favicon.ico
    COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/make-ico ${GRIDBLOOM_WEB_ICON_DIR}/hicolor
            ${CMAKE_BINARY_DIR}/favicon.ico ${sizes}
    DEPENDS ${icons} ${PROJECT_SOURCE_DIR}/scripts/make-ico
    COMMENT "Packing the page's icon"
    VERBATIM)
endfunction()

# Text for an HTML attribute or element.
function(gridbloom_html_escape out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# One page, laid out in folder: index.html and, named by their contents (scripts/lay-out-web-site),
# the program, the data package, the page's script, style and icon, the licence and the extra
# files. The program (target_program) is linked beside the build; target lays out the folder
# afresh whenever any of them changes.
#   gridbloom_web_page(target FOLDER folder [SOURCES extra sources] [TEST_SCRIPT html]
#                      [FILES extra files] [EXCLUDE_FROM_ALL])
function(gridbloom_web_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "EXCLUDE_FROM_ALL" "FOLDER;TEST_SCRIPT" "SOURCES;FILES")
  set(program ${target}_program)
  set(program_dir ${CMAKE_BINARY_DIR}/programs/${target})
  add_executable(${program} ${PROJECT_SOURCE_DIR}/src/WebMain.cpp ${page_SOURCES})
  target_link_libraries(${program} PRIVATE gridbloom_core gridbloom_web)
  gridbloom_warnings(${program})
  target_link_options(${program} PRIVATE ${GRIDBLOOM_WEB_LINK_OPTIONS})
  set_target_properties(${program} PROPERTIES OUTPUT_NAME gridbloom SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${program_dir}
                        LINK_DEPENDS "${GRIDBLOOM_WEB_SOURCE}/gridbloom-library.js;${GRIDBLOOM_WEB_SOURCE}/gridbloom-pre.js")
  if(page_EXCLUDE_FROM_ALL)
    set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()

  set(GRIDBLOOM_WEB_TEST_SCRIPT "${page_TEST_SCRIPT}")
  # The footer's link to the home page shows its address without the scheme and the last slash.
  gridbloom_html_escape(GRIDBLOOM_WEB_HOMEPAGE "${GRIDBLOOM_HOMEPAGE}")
  string(REGEX REPLACE "^[a-zA-Z][a-zA-Z0-9+.-]*://|/$" "" homepage_text "${GRIDBLOOM_HOMEPAGE}")
  gridbloom_html_escape(GRIDBLOOM_WEB_HOMEPAGE_TEXT "${homepage_text}")
  set(template ${CMAKE_BINARY_DIR}/pages/${target}/index.html)
  configure_file(${GRIDBLOOM_WEB_SOURCE}/page/index.html ${template} @ONLY)
  set(package ${CMAKE_BINARY_DIR}/data-package)
  set(files ${program_dir}/gridbloom.js ${program_dir}/gridbloom.wasm ${package}/gridbloom-data.js
            ${package}/gridbloom.data.gz ${GRIDBLOOM_WEB_SOURCE}/page/gridbloom-page.js
            ${GRIDBLOOM_WEB_SOURCE}/page/gridbloom.css ${GRIDBLOOM_WEB_FAVICON} ${page_FILES})
  add_custom_command(
    OUTPUT ${page_FOLDER}/index.html
    COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/lay-out-web-site ${template} ${page_FOLDER} ${files}
            ${PROJECT_SOURCE_DIR}/LICENSE=LICENSE.txt
    DEPENDS ${program} gridbloom_web_data ${template} ${package}/gridbloom-data.js ${package}/gridbloom.data.gz
            ${GRIDBLOOM_WEB_SOURCE}/page/gridbloom-page.js ${GRIDBLOOM_WEB_SOURCE}/page/gridbloom.css
            ${GRIDBLOOM_WEB_FAVICON} ${page_FILES} ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/scripts/lay-out-web-site
    COMMENT "Laying out ${page_FOLDER}"
    VERBATIM)
  if(page_EXCLUDE_FROM_ALL)
    add_custom_target(${target} DEPENDS ${page_FOLDER}/index.html)
  else()
    add_custom_target(${target} ALL DEPENDS ${page_FOLDER}/index.html)
  endif()
endfunction()

# The browser platform and the two pages.
function(gridbloom_web_game)
  add_library(gridbloom_web STATIC
    platform/sdl/SdlAudioOutput.cpp platform/sdl/SdlDisplay.cpp platform/sdl/SdlGamepads.cpp
    platform/sdl/SdlKeyCodes.cpp platform/sdl/SdlScreenSaver.cpp platform/sdl/SdlTouch.cpp
    platform/sdl/SdlWindowSystem.cpp platform/web/FetchHttpClient.cpp
    platform/web/WebDesktop.cpp platform/web/WebPlatform.cpp)
  target_include_directories(gridbloom_web PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(gridbloom_web PUBLIC gridbloom_platform gridbloom_system SDL2::SDL2)
  gridbloom_warnings(gridbloom_web)

  gridbloom_web_data_package()
  gridbloom_web_favicon()
  gridbloom_web_page(gridbloom FOLDER ${GRIDBLOOM_WEB_DIR})
  gridbloom_web_page(gridbloom_test_page FOLDER ${GRIDBLOOM_WEB_TEST_DIR} EXCLUDE_FROM_ALL
                     SOURCES ${PROJECT_SOURCE_DIR}/tests/web/GameProbe.cpp
                     TEST_SCRIPT "<script src=\"{{game-probe.js}}\"></script>"
                     FILES ${PROJECT_SOURCE_DIR}/tests/web/game-probe.js)
  target_link_options(gridbloom_test_page_program PRIVATE
                      "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_gridbloom_game_probe']")
  target_include_directories(gridbloom_test_page_program PRIVATE ${PROJECT_SOURCE_DIR}/src)

  # The check of this build's <stop_token>, run under node by tests/web/run (apart from the sites,
  # which hold only what the page loads).
  add_executable(stop_token_check ${PROJECT_SOURCE_DIR}/tests/web/StopTokenCheck.cpp)
  gridbloom_warnings(stop_token_check)
  target_link_options(stop_token_check PRIVATE -sENVIRONMENT=node)
  set_target_properties(stop_token_check PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checks
                        EXCLUDE_FROM_ALL ON)
endfunction()

add_subdirectory(src)
