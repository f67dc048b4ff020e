# The registration launcher in its three builds, one source: the build number picks the rows
# of the registration window. Each reads the settings file named after itself.
foreach(_build 1 2 3)
  if(_build EQUAL 1)
    set(_exe regdesk)
  else()
    set(_exe regdesk${_build})
  endif()
  add_executable(${_exe} regdesk_main.cpp)
  target_compile_definitions(${_exe} PRIVATE REGDESK_BUILD=${_build})
  target_link_libraries(${_exe} PRIVATE regdesk_windows regdesk_periphery hk_warnings)
endforeach()
