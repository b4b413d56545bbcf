# The project's own code is built with all common warnings (system headers are not); with
# GRIDBLOOM_WERROR they are errors.
function(gridbloom_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(GRIDBLOOM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own std::string code for ordinary
    # concatenations (a known false positive); it says nothing about our code.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
