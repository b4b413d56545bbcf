# Run with cmake -P after Emscripten's file packager: the data package's loader (LOADER) names its
# package by a random id, so the same data would get another loader, and another name on the web
# host, at each build. The id becomes one derived from the packed data (DATA) instead.
#   cmake -DLOADER=gridbloom-data.js -DDATA=gridbloom.data -P cmake/WebPackageId.cmake
file(SHA256 "${DATA}" digest)
# A namespace of the game's own: any fixed id does.
string(UUID id NAMESPACE 6f1d4c62-3b0e-4f7a-9d2c-8e5b1a4c7d30 NAME "${digest}" TYPE SHA1)
file(READ "${LOADER}" loader)
string(REGEX REPLACE "\"package_uuid\": \"[0-9a-f-]+\"" "\"package_uuid\": \"${id}\"" fixed "${loader}")
if(fixed STREQUAL loader)
  message(FATAL_ERROR "${LOADER} holds no package id")
endif()
file(WRITE "${LOADER}" "${fixed}")
