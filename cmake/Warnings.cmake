# Warnings are errors in the project's own code (not in system headers).
function(gridbloom_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
