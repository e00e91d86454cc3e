cmake_minimum_required(VERSION 3.25)
# Run as a script (cmake -P) by the build before anything is compiled: every
# include in a source of a layer (.h and .cpp, subfolders too) that names a
# file of the source tree must name a file of the same layer or of a layer it
# may use. A header compiles wherever the include path finds it, so without
# this a layer could reach up through a header alone, which its library's
# links never show. ROOT is the source tree; STAMP is written when all is well.
#
# An include is found as the compiler finds it: "…" beside the including file
# first (also "../…"), then from ROOT, the one include folder of the layers;
# <…> from ROOT only. One that names no file of the tree (<vector>, <QWidget>,
# <pugixml.hpp>, a generated moc file) is not checked. tests/, bench/ and
# fuzz/ are no layers here: they may use everything, and no layer may use them.

# Who may use whom, bottom up: each layer and what its library links in its
# CMakeLists.txt. A layer may use those and, through them, whatever they may
# use. Each row names only layers of rows above it.
set(table
  "core                :"
  "model               : core"
  "track               : model"
  "scenery             : track"
  "layoutcore/files    : model"
  "layoutcore/document : scenery"
  "layoutcore/ops      : layoutcore/document layoutcore/files"
  "layoutcore/view     : layoutcore/document layoutcore/files"
  "layoutcore/tools    : layoutcore/view layoutcore/ops"
  "layoutcore          : layoutcore/tools layoutcore/view layoutcore/ops layoutcore/document layoutcore/files scenery"
  "platform            : model"
  "app                 : platform scenery"
  "editing             : app layoutcore"
  "tools               : app editing layoutcore"
  "layoutwindow        : app layoutcore platform editing tools"
)

set(layers "")
set(globs "")
foreach(row ${table})
  string(REGEX MATCH "^([^ :]+) *:(.*)$" _ "${row}")
  set(layer "${CMAKE_MATCH_1}")
  separate_arguments(links UNIX_COMMAND "${CMAKE_MATCH_2}")
  set(reach ${links})
  foreach(used ${links})
    if(NOT used IN_LIST layers)
      message(FATAL_ERROR "The table of layers names ${used} in the row of ${layer}, above its own row")
    endif()
    list(APPEND reach ${may_${used}})
  endforeach()
  set(may_${layer} "")
  foreach(lower ${layers})
    if(lower IN_LIST reach)
      list(APPEND may_${layer} ${lower})
    endif()
  endforeach()
  list(APPEND layers ${layer})
  list(APPEND globs ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
endforeach()

# The layer of a file given relative to ROOT: a part of the layout core by its
# folder, any other layer by its top folder, "" outside every layer.
function(layer_of path result)
  string(REGEX MATCH "^[^/]+/[^/]+" part "${path}")
  string(REGEX MATCH "^[^/]+" top "${path}")
  if(part IN_LIST layers)
    set(${result} "${part}" PARENT_SCOPE)
  elseif(top IN_LIST layers)
    set(${result} "${top}" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources ${globs})
list(REMOVE_DUPLICATES sources)
list(SORT sources)
set(faults "")
foreach(source ${sources})
  file(RELATIVE_PATH name ${ROOT} ${source})
  layer_of("${name}" layer)
  get_filename_component(folder ${source} DIRECTORY)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX MATCH "([<\"])([^>\"]*)[>\"]" written "${line}")
    set(target "${CMAKE_MATCH_2}")
    # as the compiler finds it; a name that no file of the tree answers is not ours
    if(CMAKE_MATCH_1 STREQUAL "\"" AND EXISTS ${folder}/${target})
      set(found ${folder}/${target})
    elseif(EXISTS ${ROOT}/${target})
      set(found ${ROOT}/${target})
    else()
      continue()
    endif()
    cmake_path(NORMAL_PATH found)
    file(RELATIVE_PATH found_name ${ROOT} ${found})
    if(found_name MATCHES "^\\.\\./")  # "../" out of the tree
      continue()
    endif()
    layer_of("${found_name}" used)
    if(NOT used STREQUAL layer AND NOT used IN_LIST may_${layer})
      if(NOT used)
        set(used "${found_name}, in no layer")
      endif()
      list(JOIN may_${layer} " " may)
      if(NOT may)
        set(may "nothing else")
      endif()
      string(APPEND faults "\n  ${name}: #include ${written} reaches ${used}; ${layer} may use: ${may}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "An include reaches a layer that the including layer may not use "
    "(the table in cmake/CheckLayers.cmake, as in the README):${faults}")
endif()
if(STAMP)
  file(WRITE ${STAMP} "ok\n")
endif()
