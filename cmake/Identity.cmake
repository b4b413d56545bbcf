# Who the game is and where it lives online: one setting each, used by every file that names it
# (the metainfo, the desktop entry, the manual pages, the Windows version resource and installer,
# the web page, the packages). The defaults are placeholders; a distributor sets them with -D
# (see docs/BUILDING.md).
set(GRIDBLOOM_APPSTREAM_ID "org.example.gridbloom" CACHE STRING
    "The application id (AppStream, desktop): the home page's domain reversed")
set(GRIDBLOOM_HOMEPAGE "https://gridbloom.example.org/" CACHE STRING "The game's home page")
set(GRIDBLOOM_BUGTRACKER "https://gridbloom.example.org/issues" CACHE STRING "Where players report faults")
set(GRIDBLOOM_SCREENSHOT_URL "https://gridbloom.example.org/docs" CACHE STRING
    "Where the screenshots of docs/ are served")
set(GRIDBLOOM_VENDOR "Gridbloom developers" CACHE STRING "Who makes the game: the company of the Windows version")
set(GRIDBLOOM_MAINTAINER "Gridbloom developers <gridbloom@example.org>" CACHE STRING "The packages' maintainer")

# The hiscore server every shipped game exchanges with, written into the shipped HiScoreSync.xml;
# a player's own HiScoreSync.xml overrides it.
set(GRIDBLOOM_HISCORE_HOST "127.0.0.1" CACHE STRING "The hiscore server's host")
set(GRIDBLOOM_HISCORE_PORT "8080" CACHE STRING "The hiscore server's port")
set(GRIDBLOOM_HISCORE_PATH "/hiscore/hs_sync.php" CACHE STRING "The hiscore server's path")
option(GRIDBLOOM_HISCORE_HTTPS "Exchange with the hiscore server over HTTPS" OFF)

# A setting the game would ignore stops the configuration here rather than ship a file that
# points nowhere. The path follows the rule the game reads "server.path" by: "/", then URL path
# characters and whole percent escapes.
if(NOT GRIDBLOOM_HISCORE_HOST MATCHES "^[A-Za-z0-9._:-]+$|^\\[[0-9A-Fa-f:.]+\\]$")
  message(FATAL_ERROR "GRIDBLOOM_HISCORE_HOST (${GRIDBLOOM_HISCORE_HOST}) is no host name or address")
endif()
if(NOT GRIDBLOOM_HISCORE_PORT MATCHES "^[0-9]+$" OR GRIDBLOOM_HISCORE_PORT LESS 1 OR GRIDBLOOM_HISCORE_PORT GREATER 65535)
  message(FATAL_ERROR "GRIDBLOOM_HISCORE_PORT (${GRIDBLOOM_HISCORE_PORT}) is no port from 1 to 65535")
endif()
if(NOT GRIDBLOOM_HISCORE_PATH MATCHES "^/([-A-Za-z0-9._~!$&'()*+,;=:@/]|%[0-9A-Fa-f][0-9A-Fa-f])*$")
  message(FATAL_ERROR "GRIDBLOOM_HISCORE_PATH (${GRIDBLOOM_HISCORE_PATH}) is no absolute URL path")
endif()
if(GRIDBLOOM_HISCORE_HTTPS)
  set(GRIDBLOOM_HISCORE_HTTPS_VALUE TRUE)
else()
  set(GRIDBLOOM_HISCORE_HTTPS_VALUE FALSE)
endif()
# The server as command arguments: the generator's, which writes HiScoreSync.xml, and the cross
# builds' check of the copied file. A ";" of the path stays in its argument.
string(REPLACE ";" "$<SEMICOLON>" hiscore_path_argument "${GRIDBLOOM_HISCORE_PATH}")
set(GRIDBLOOM_HISCORE_ASSETGEN_ARGS --hiscore-host ${GRIDBLOOM_HISCORE_HOST} --hiscore-port ${GRIDBLOOM_HISCORE_PORT}
    --hiscore-path ${hiscore_path_argument} --hiscore-https ${GRIDBLOOM_HISCORE_HTTPS_VALUE})
# Rewritten only when a setting changes: what depends on it (the generated data, the cross builds'
# check) runs again then, with any build tool.
set(GRIDBLOOM_HISCORE_SETTINGS_FILE ${CMAKE_BINARY_DIR}/hiscore-server.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/hiscore-server.txt.in ${GRIDBLOOM_HISCORE_SETTINGS_FILE} @ONLY)
