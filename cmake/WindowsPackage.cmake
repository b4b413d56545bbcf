# What a Windows player gets besides the program and its data: README.txt and LICENSE.txt in the
# game's folder (README.md and LICENSE as texts Notepad opens, scripts/make-windows-text), and,
# built on request (target gridbloom_packages), that folder zipped and the installer made of it
# (packaging/windows/gridbloom.nsi). The installer's version and its entry in the list of
# programs name the game from the same settings as the program's version resource.
set(GRIDBLOOM_WINDOWS_ZIP "${CMAKE_BINARY_DIR}/Gridbloom-${PROJECT_VERSION}-windows-x64.zip" CACHE FILEPATH
    "The game's folder zipped, for players")
set(GRIDBLOOM_WINDOWS_SETUP "${CMAKE_BINARY_DIR}/Gridbloom-${PROJECT_VERSION}-setup.exe" CACHE FILEPATH
    "The game's installer")

set(readme ${GRIDBLOOM_GAME_DIR}/README.txt)
set(licence ${GRIDBLOOM_GAME_DIR}/LICENSE.txt)
set(make_text ${PROJECT_SOURCE_DIR}/scripts/make-windows-text)
add_custom_command(
  OUTPUT ${readme}
  COMMAND Python3::Interpreter ${make_text} --markdown ${PROJECT_SOURCE_DIR}/README.md ${readme}
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${make_text}
  COMMENT "Writing README.txt for Windows"
  VERBATIM)
add_custom_command(
  OUTPUT ${licence}
  COMMAND Python3::Interpreter ${make_text} ${PROJECT_SOURCE_DIR}/LICENSE ${licence}
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${make_text}
  COMMENT "Writing LICENSE.txt for Windows"
  VERBATIM)
add_custom_target(gridbloom_player_texts ALL DEPENDS ${readme} ${licence})

set(game_files gridbloom ${GRIDBLOOM_CROSS_DATA_STAMP} ${readme} ${licence})
cmake_path(GET GRIDBLOOM_GAME_DIR PARENT_PATH game_parent)
cmake_path(GET GRIDBLOOM_GAME_DIR FILENAME game_folder)
find_program(GRIDBLOOM_ZIP_PROGRAM zip)
find_program(GRIDBLOOM_MAKENSIS makensis)
add_custom_command(
  OUTPUT ${GRIDBLOOM_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${GRIDBLOOM_WINDOWS_ZIP}
  COMMAND ${GRIDBLOOM_ZIP_PROGRAM} -qrX ${GRIDBLOOM_WINDOWS_ZIP} ${game_folder}
  WORKING_DIRECTORY ${game_parent}
  DEPENDS ${game_files}
  COMMENT "Zipping ${GRIDBLOOM_GAME_DIR}"
  VERBATIM)

# The settings as NSIS strings: a quotation mark is written $\", and in the texts the installer
# writes as it runs (the list of programs) $ is written $$; the installer's version resource is
# written as it is made, where $ stands for itself.
set(nsis_defines)
foreach(setting VENDOR HOMEPAGE BUGTRACKER)
  string(REPLACE "$" "$$" value "${GRIDBLOOM_${setting}}")
  string(REPLACE "\"" "$\\\"" value "${value}")
  list(APPEND nsis_defines "-D${setting}=${value}")
endforeach()
foreach(setting VENDOR COPYRIGHT)
  string(REPLACE "\"" "$\\\"" value "${GRIDBLOOM_${setting}}")
  list(APPEND nsis_defines "-DVERSION_${setting}=${value}")
endforeach()
set(nsis_script ${PROJECT_SOURCE_DIR}/packaging/windows/gridbloom.nsi)
add_custom_command(
  OUTPUT ${GRIDBLOOM_WINDOWS_SETUP}
  COMMAND ${GRIDBLOOM_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION_NUMBERS=${GRIDBLOOM_WIN32_VERSION}
          ${nsis_defines} -DGAME=${GRIDBLOOM_GAME_DIR} -DICON=${GRIDBLOOM_WIN32_ICON}
          -DOUTFILE=${GRIDBLOOM_WINDOWS_SETUP} ${nsis_script}
  DEPENDS ${game_files} ${GRIDBLOOM_WIN32_ICON} ${nsis_script}
  COMMENT "Making the installer ${GRIDBLOOM_WINDOWS_SETUP}"
  VERBATIM)
add_custom_target(gridbloom_packages DEPENDS ${GRIDBLOOM_WINDOWS_ZIP} ${GRIDBLOOM_WINDOWS_SETUP})
