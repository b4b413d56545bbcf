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
