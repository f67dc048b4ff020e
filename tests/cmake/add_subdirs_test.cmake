# hk_add_subdirs stops the configure when a listed folder has no CMakeLists.txt, and names
# it, instead of leaving its library or tests out of the build.
#   cmake -DTARGETS_SCRIPT=cmake/HkTargets.cmake -DWORK=scratch-folder -P add_subdirs_test.cmake
file(REMOVE_RECURSE "${WORK}")
set(src "${WORK}/src")
file(WRITE "${src}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(subdirs LANGUAGES NONE)
include(\"${TARGETS_SCRIPT}\")
hk_add_subdirs(present lost)
")
file(WRITE "${src}/present/CMakeLists.txt" "message(STATUS \"present configured\")\n")
file(MAKE_DIRECTORY "${src}/lost")

function(configure result output)
  file(REMOVE_RECURSE "${WORK}/build")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${src}" -B "${WORK}/build"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${rc} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# A folder whose CMakeLists.txt was deleted.
configure(rc out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the configure passed with a folder that has no CMakeLists.txt:\n${out}")
endif()
if(NOT out MATCHES "lost/CMakeLists.txt")
  message(FATAL_ERROR "the failure does not name the folder:\n${out}")
endif()

# A folder that is not there at all fails the same way.
file(REMOVE_RECURSE "${src}/lost")
configure(rc out)
if(rc EQUAL 0 OR NOT out MATCHES "lost/CMakeLists.txt")
  message(FATAL_ERROR "a missing folder was not refused by name (${rc}):\n${out}")
endif()

# Every listed folder in place: configured.
file(WRITE "${src}/lost/CMakeLists.txt" "message(STATUS \"lost configured\")\n")
configure(rc out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "present configured" OR NOT out MATCHES "lost configured")
  message(FATAL_ERROR "the configure with every folder failed (${rc}):\n${out}")
endif()
