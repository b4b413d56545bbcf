# cmake -DSETTINGS=hiscore-server.txt -DFILE=HiScoreSync.xml -P CheckHiScoreSync.cmake
# A cross build ships the data a native build generated: this fails unless that data's
# HiScoreSync.xml names the hiscore server of the cross build's own settings (SETTINGS, written by
# cmake/Identity.cmake), so both builds must be configured with the same server.
file(READ ${SETTINGS} settings)
if(NOT EXISTS ${FILE})
  message(FATAL_ERROR "${FILE} is missing")
endif()
file(READ ${FILE} shipped)
foreach(key host port path https)
  if(NOT settings MATCHES "(^|\n)${key} ([^\n]*)")
    message(FATAL_ERROR "${SETTINGS} holds no ${key}")
  endif()
  set(attribute "server.${key}=\"${CMAKE_MATCH_2}\"")
  string(FIND "${shipped}" "${attribute}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FILE} does not name ${attribute}, the hiscore server this build is configured with: "
                        "configure the native build with the same GRIDBLOOM_HISCORE_* settings")
  endif()
endforeach()
