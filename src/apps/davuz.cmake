# The scorer: started by the test program with "<record>,<return program>".
add_executable(davuz davuz_main.cpp)
target_link_libraries(davuz PRIVATE davuz_windows hk_warnings)
