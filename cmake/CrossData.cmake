# The game data of a cross build: the four folders a native build generated
# (GRIDBLOOM_NATIVE_GAME_DIR, its generator and blank hiscore tables run), copied into the game
# folder whenever the native files or this build's hiscore server setting change, once the native
# HiScoreSync.xml is seen to name this build's server (cmake/CheckHiScoreSync.cmake); for Windows also the program's icon, packed from the
# native build's desktop icons (GRIDBLOOM_NATIVE_ICON_DIR), into its resources.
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
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${GRIDBLOOM_HISCORE_SETTINGS_FILE}
          -DFILE=${GRIDBLOOM_NATIVE_GAME_DIR}/config/HiScoreSync.xml -P ${PROJECT_SOURCE_DIR}/cmake/CheckHiScoreSync.cmake
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E touch ${GRIDBLOOM_CROSS_DATA_STAMP}
  DEPENDS ${GRIDBLOOM_NATIVE_DATA_FILES} ${GRIDBLOOM_HISCORE_SETTINGS_FILE}
  COMMENT "Copying the game data of ${GRIDBLOOM_NATIVE_GAME_DIR} into ${GRIDBLOOM_GAME_DIR}"
  VERBATIM)
add_custom_target(gridbloom_data ALL DEPENDS ${GRIDBLOOM_CROSS_DATA_STAMP})
add_dependencies(gridbloom gridbloom_data)

if(WIN32)
  set(GRIDBLOOM_NATIVE_ICON_DIR "" CACHE PATH "The desktop icons a native build generated (hicolor layout)")
  if(NOT EXISTS "${GRIDBLOOM_NATIVE_ICON_DIR}/hicolor/256x256/apps/gridbloom.png")
    message(FATAL_ERROR "GRIDBLOOM_NATIVE_ICON_DIR (${GRIDBLOOM_NATIVE_ICON_DIR}) holds no generated icons")
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(GRIDBLOOM_WIN32_ICON ${CMAKE_BINARY_DIR}/gridbloom.ico)
  file(GLOB_RECURSE native_icons CONFIGURE_DEPENDS ${GRIDBLOOM_NATIVE_ICON_DIR}/hicolor/*.png)
  add_custom_command(
    OUTPUT ${GRIDBLOOM_WIN32_ICON}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/make-ico ${GRIDBLOOM_NATIVE_ICON_DIR}/hicolor
            ${GRIDBLOOM_WIN32_ICON}
    DEPENDS ${native_icons} ${PROJECT_SOURCE_DIR}/scripts/make-ico
    COMMENT "Packing the program's icon"
    VERBATIM)
  add_custom_target(gridbloom_icon DEPENDS ${GRIDBLOOM_WIN32_ICON})
  add_dependencies(gridbloom gridbloom_icon)
  configure_file(${PROJECT_SOURCE_DIR}/src/platform/win32/gridbloom.rc.in ${CMAKE_BINARY_DIR}/gridbloom.rc @ONLY)
  target_sources(gridbloom PRIVATE ${CMAKE_BINARY_DIR}/gridbloom.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/gridbloom.rc PROPERTIES
                              OBJECT_DEPENDS "${GRIDBLOOM_WIN32_ICON};${GRIDBLOOM_WIN32_MANIFEST}")
endif()
