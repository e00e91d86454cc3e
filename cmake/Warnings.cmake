# Common warning set for all of Tavrik's own targets.
function(tavrik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
endfunction()
