# hk_library(NAME DEPS...): a library made of every source in the calling folder.
# Globbing keeps a new file from needing a CMake edit; CONFIGURE_DEPENDS re-globs on build.
function(hk_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_srcs})
  # A library sees only its own headers and those of the libraries it links: each one exposes
  # a folder of its own that holds just its folder under its src/ path, so an include of a
  # library that is not linked fails the build instead of working by accident.
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(_inc ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(_parent ${_inc}/${_rel} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_inc}/${_rel} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${_inc})
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE hk_warnings)
endfunction()

# hk_plugin(OWNER NAME LINKS...): a plugin library made of every source in the calling folder,
# loaded by the library OWNER on first use so that no program loads LINKS at start. It lands
# beside the programs and beside the test programs, which load it from their own folder;
# OWNER is built with it and knows its file name as <NAME in capitals>_FILE.
function(hk_plugin owner name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} MODULE ${_srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} hk_warnings)
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${HK_TEST_BIN_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${name}> ${HK_TEST_BIN_DIR}/)
  add_dependencies(${owner} ${name})
  string(TOUPPER ${name} _upper)
  target_compile_definitions(${owner} PRIVATE ${_upper}_FILE="$<TARGET_FILE_NAME:${name}>")
endfunction()

# hk_test(NAME DEPS...): one GoogleTest executable from every source in the calling folder,
# registered with CTest and run under the offscreen platform.
function(hk_test name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${_srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HK_TEST_BIN_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} testsupport GTest::gtest GTest::gmock hk_warnings)
  target_compile_definitions(${name} PRIVATE HK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             HK_DIST_DIR="${PROJECT_SOURCE_DIR}/dist")
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/testsupport/qtprinters.h)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC"
    TIMEOUT 300)
endfunction()

# hk_add_subdirs(a b c): the listed folders, each with a CMakeLists.txt of its own. A listed
# folder without one stops the configure, naming every such folder: skipping it would drop
# a library or its tests from the build without a word.
function(hk_add_subdirs)
  set(_missing)
  foreach(d ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      list(APPEND _missing ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
    endif()
  endforeach()
  if(_missing)
    list(JOIN _missing "\n  " _list)
    message(FATAL_ERROR "hk_add_subdirs: listed folders without a CMakeLists.txt:\n  ${_list}")
  endif()
  foreach(d ${ARGN})
    add_subdirectory(${d})
  endforeach()
endfunction()
