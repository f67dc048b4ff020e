# The totals program: started by davuz after the last test, or by hearkey's exit, with
# "<record>,<program>"; also by hand.
add_executable(tallyboard tallyboard_main.cpp)
target_link_libraries(tallyboard PRIVATE tallyboard_windows hk_warnings)
