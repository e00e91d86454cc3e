# Common warning set for all of Tavrik's own targets.
function(tavrik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
  # GCC's shadowing of locals only; clang has no -Wshadow=local
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
endfunction()
