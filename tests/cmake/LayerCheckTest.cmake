cmake_minimum_required(VERSION 3.25)
# The layer check (CHECK) on a tiny tree written into WORK: each form of
# include once let through and once refused. The tree with every row must
# fail naming exactly the refused ones; the tree with the allowed rows alone
# must pass and write the stamp.

# the including file, its include line, and what the check must do with it
set(cases
  # quoted, found from the root
  [[track/Gleis.cpp                    #include "model/Node.h"                       allowed]]
  [[track/Gleis.cpp                    #include "layoutcore/document/Selection.h"    refused]]
  # through a layer that the including one links: ops links document, which links scenery
  [[layoutcore/ops/Rotate.cpp          #include "scenery/Immobilie.h"                allowed]]
  # angle brackets, from the root only
  [[layoutcore/document/Selection.cpp  #include <scenery/Immobilie.h>                allowed]]
  [[layoutcore/document/Selection.cpp  #include <layoutcore/view/PlanPainter.h>      refused]]
  # quoted, found beside the including file before the root: the same name is
  # the layout core's tools/ part there, the Qt layer tools/ elsewhere
  [[track/Gleis.cpp                    #include "Gleis.h"                            allowed]]
  [[layoutcore/FormAnlageCore.cpp      #include "tools/PlanTools.h"                  allowed]]
  [[app/Shell.cpp                      #include "tools/PlanTools.h"                  refused]]
  # relative with "..", also from a subfolder of a layer
  [[layoutcore/ops/Rotate.cpp          #include "../document/Selection.h"           allowed]]
  [[layoutcore/ops/Rotate.cpp          #include "../tools/PlanTools.h"              refused]]
  [[core/text/Format.h                 #include "../Numbers.h"                       allowed]]
  [[core/text/Format.h                 #include "../../model/Node.h"                 refused]]
  # spaces after the hash, and a file of the tree outside every layer
  [[layoutcore/ops/Rotate.cpp          #  include <layoutcore/FormAnlageCore.h>      refused]]
  [[model/Node.h                       #include "tests/support/Fake.h"               refused]]
  # no file of the tree: not checked
  [[track/Gleis.cpp                    #include <vector>                             allowed]]
  [[app/Shell.cpp                      #include <QWidget>                            allowed]]
  [[layoutcore/ops/Rotate.cpp          #include "moc_Rotate.cpp"                     allowed]]
)
# the files of the tree that the rows include
set(included core/Numbers.h model/Node.h track/Gleis.h scenery/Immobilie.h layoutcore/document/Selection.h
    layoutcore/view/PlanPainter.h layoutcore/tools/PlanTools.h layoutcore/FormAnlageCore.h
    tools/PlanTools.h tests/support/Fake.h)

# Writes the tree with the rows whose verdict matches `verdicts` and runs the
# check on it; sets rc and out in the caller.
function(check_tree verdicts)
  file(REMOVE_RECURSE ${WORK})
  foreach(file ${included})
    file(WRITE ${WORK}/${file} "")
  endforeach()
  foreach(row ${cases})
    string(REGEX MATCH "^([^ ]+) +(.*[^ ]) +([a-z]+)$" _ "${row}")
    set(file "${CMAKE_MATCH_1}")
    set(line "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_3 MATCHES "${verdicts}")
      file(APPEND ${WORK}/${file} "${line}\n")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DSTAMP=${WORK}/checked.stamp -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(rc "${result}" PARENT_SCOPE)
  set(out "${output}" PARENT_SCOPE)
endfunction()

set(failures "")
check_tree("allowed|refused")
set(whole "${out}")
if(rc EQUAL 0 OR EXISTS ${WORK}/checked.stamp)
  string(APPEND failures "\n  the tree with refused includes passed")
endif()
set(refused 0)
foreach(row ${cases})
  string(REGEX MATCH "^([^ ]+) +.*([<\"][^>\"]*[>\"]) +([a-z]+)$" _ "${row}")
  set(fault "${CMAKE_MATCH_1}: #include ${CMAKE_MATCH_2} reaches")
  set(verdict "${CMAKE_MATCH_3}")
  string(FIND "${whole}" "${fault}" at)
  if(verdict STREQUAL "refused")
    math(EXPR refused "${refused} + 1")
    if(at EQUAL -1)
      string(APPEND failures "\n  not named: ${fault}")
    endif()
  elseif(NOT at EQUAL -1)
    string(APPEND failures "\n  named though allowed: ${fault}")
  endif()
endforeach()
string(REGEX MATCHALL ": #include [^\n]* reaches " named "${whole}")
list(LENGTH named count)
if(NOT count EQUAL refused)
  string(APPEND failures "\n  ${count} faults named, ${refused} expected")
endif()

check_tree("allowed")
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/checked.stamp)
  string(APPEND failures "\n  the tree of allowed includes failed:\n${out}")
endif()

if(failures)
  message(FATAL_ERROR "The layer check went wrong:${failures}\nIts output on the whole tree was:\n${whole}")
endif()
