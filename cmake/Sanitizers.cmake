if(GRIDBLOOM_SANITIZE)
  # Without -fno-sanitize-recover UBSan only prints and the test still passes. g++ leaves
  # out-of-range float-to-integer conversions out of "undefined" (clang includes them).
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
if(GRIDBLOOM_FUZZ)
  # Coverage instrumentation for every library the fuzz targets link.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()
