# Helpers for the tests that start the programs as processes.
include_guard(GLOBAL)

# hk_testdrive(PROGRAM SOURCES files... LINKS libraries...): <PROGRAM>_testdrive, the tests'
# build of PROGRAM: the same sources, definitions and libraries plus a drive (SOURCES, linked
# against LINKS) compiled in by <PROGRAM>_TEST_DRIVE. It lands in the test folder only; the
# shipped program has no drive and reads none of its variables. Nothing when PROGRAM is not
# part of this build.
function(hk_testdrive program)
  cmake_parse_arguments(_td "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT TARGET ${program})
    return()
  endif()
  add_library(${program}_testdrive_support STATIC ${_td_SOURCES})
  target_include_directories(${program}_testdrive_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${program}_testdrive_support PUBLIC ${_td_LINKS} PRIVATE hk_warnings)

  # Whatever the program is made of, so the two builds never drift apart.
  get_target_property(_sources ${program} SOURCES)
  get_target_property(_dir ${program} SOURCE_DIR)
  list(TRANSFORM _sources PREPEND ${_dir}/ REGEX "^[^/$]")
  string(TOUPPER ${program} _upper)
  add_executable(${program}_testdrive ${_sources})
  target_compile_definitions(${program}_testdrive PRIVATE ${_upper}_TEST_DRIVE
                                                          $<TARGET_PROPERTY:${program},COMPILE_DEFINITIONS>)
  target_link_libraries(${program}_testdrive PRIVATE $<TARGET_PROPERTY:${program},LINK_LIBRARIES>
                                                     ${program}_testdrive_support)
  set_target_properties(${program}_testdrive PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HK_TEST_BIN_DIR})
endfunction()

# hk_test_programs(TEST programs...): TEST is built after each program that is part of this
# build and finds it through <PROGRAM>_EXE.
function(hk_test_programs test)
  foreach(_exe ${ARGN})
    if(TARGET ${_exe})
      string(TOUPPER ${_exe} _def)
      add_dependencies(${test} ${_exe})
      target_compile_definitions(${test} PRIVATE ${_def}_EXE="$<TARGET_FILE:${_exe}>")
    endif()
  endforeach()
endfunction()
