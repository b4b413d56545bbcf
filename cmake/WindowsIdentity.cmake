# How the Windows program, its manifest and its installer name the game, from the project's
# version and the settings of cmake/Identity.cmake: the version as Windows' four numbers (1.01
# is 1.1.0.0), the copyright line of LICENSE with the licence's name, and the manifest, made
# into ${GRIDBLOOM_WIN32_MANIFEST} for the game's and the test programs' resources.
set(version_numbers)
foreach(part MAJOR MINOR PATCH TWEAK)
  set(number "${PROJECT_VERSION_${part}}")
  if(number STREQUAL "")
    set(number 0)
  endif()
  # "01" is 1: Windows keeps numbers, not the digits written.
  math(EXPR number "${number}")
  list(APPEND version_numbers ${number})
endforeach()
list(JOIN version_numbers "." GRIDBLOOM_WIN32_VERSION)
list(JOIN version_numbers "," GRIDBLOOM_WIN32_VERSION_NUMBERS)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_name LIMIT_COUNT 1)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT licence_name OR NOT copyright)
  message(FATAL_ERROR "LICENSE names no licence on its first line, or holds no \"Copyright\" line")
endif()
set(GRIDBLOOM_COPYRIGHT "${copyright}. ${licence_name}.")

# The texts as a resource script's strings, where a quotation mark is written twice.
string(REPLACE "\"" "\"\"" GRIDBLOOM_WIN32_VENDOR "${GRIDBLOOM_VENDOR}")
string(REPLACE "\"" "\"\"" GRIDBLOOM_WIN32_COPYRIGHT "${GRIDBLOOM_COPYRIGHT}")

set(GRIDBLOOM_WIN32_MANIFEST ${CMAKE_BINARY_DIR}/gridbloom.manifest)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/win32/gridbloom.manifest.in ${GRIDBLOOM_WIN32_MANIFEST} @ONLY)
