# No library includes one above it. The layers, from the bottom: platform/, shared/,
# launcher/, then the programs (hearkey/, davuz/, tallyboard/, regdesk/, keytest/), of which
# none includes another's headers. The mains in apps/ are left out: each one is the top of its
# own program.
#   cmake -DSRC=<the src folder> -P layering_test.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
  message(FATAL_ERROR "SRC names the src folder")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(programs hearkey davuz tallyboard regdesk keytest)
set(allowed_platform platform)
set(allowed_shared platform shared)
set(allowed_launcher platform shared launcher)

# Includes that wait for their header to move down, as "<file>|<include>". An entry that no
# longer matches an include fails the check, so the list cannot outlive its reason.
# The upload record and the upload window move to src/shared/receiver and src/shared/windows
# on the branch that makes one receiver client.
set(pending
  "tallyboard/engine/totalsrecord.cpp|davuz/engine/uploadrecord.h"
  "tallyboard/windows/uploadwindow.h|davuz/report/uploadform.h")

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "no sources in ${SRC}")
endif()
set(faults "")
set(used "")
foreach(file ${sources})
  string(REGEX MATCH "^[^/]+" layer "${file}")
  if(layer STREQUAL "apps")
    continue()
  endif()
  if(layer IN_LIST programs)
    set(allowed platform shared launcher ${layer})
  elseif(DEFINED allowed_${layer})
    set(allowed ${allowed_${layer}})
  else()
    list(APPEND faults "${file}: in no layer")
    continue()
  endif()
  file(STRINGS ${SRC}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    # A header beside the file (no folder in front) belongs to the file's own library.
    if(NOT target IN_LIST programs AND NOT DEFINED allowed_${target})
      continue()
    endif()
    if(target IN_LIST allowed)
      continue()
    endif()
    if("${file}|${header}" IN_LIST pending)
      list(APPEND used "${file}|${header}")
      continue()
    endif()
    list(APPEND faults "${file} includes ${header}")
  endforeach()
endforeach()

foreach(entry ${pending})
  if(NOT entry IN_LIST used)
    list(APPEND faults "pending entry no longer needed: ${entry}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes of a layer above:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files: no library includes one above it")
