# The game data of a cross build: the four folders a native build generated
# (GRIDBLOOM_NATIVE_GAME_DIR, its generator and blank hiscore tables run), copied into the game
# folder whenever the native stamp files are newer.
set(GRIDBLOOM_NATIVE_GAME_DIR "" CACHE PATH "The generated game data: a native build's game folder")
if(NOT IS_DIRECTORY "${GRIDBLOOM_NATIVE_GAME_DIR}/config")
  message(FATAL_ERROR "GRIDBLOOM_NATIVE_GAME_DIR (${GRIDBLOOM_NATIVE_GAME_DIR}) holds no generated game data")
endif()
file(GLOB_RECURSE GRIDBLOOM_NATIVE_DATA_FILES CONFIGURE_DEPENDS
     ${GRIDBLOOM_NATIVE_GAME_DIR}/config/* ${GRIDBLOOM_NATIVE_GAME_DIR}/data/*
     ${GRIDBLOOM_NATIVE_GAME_DIR}/sound/* ${GRIDBLOOM_NATIVE_GAME_DIR}/images/*)
set(GRIDBLOOM_CROSS_DATA_STAMP ${CMAKE_BINARY_DIR}/cross-data.stamp)
set(copy_commands)
foreach(folder config data sound images)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${GRIDBLOOM_GAME_DIR}/${folder}
       COMMAND ${CMAKE_COMMAND} -E copy_directory ${GRIDBLOOM_NATIVE_GAME_DIR}/${folder}
               ${GRIDBLOOM_GAME_DIR}/${folder})
endforeach()
add_custom_command(
  OUTPUT ${GRIDBLOOM_CROSS_DATA_STAMP}
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${GRIDBLOOM_CROSS_DATA_STAMP}
  DEPENDS ${GRIDBLOOM_NATIVE_DATA_FILES}
  COMMENT "Copying the game data of ${GRIDBLOOM_NATIVE_GAME_DIR} into ${GRIDBLOOM_GAME_DIR}"
  VERBATIM)
add_custom_target(gridbloom_data ALL DEPENDS ${GRIDBLOOM_CROSS_DATA_STAMP})
add_dependencies(gridbloom gridbloom_data)
