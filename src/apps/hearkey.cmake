# The Chinese typing test: started by regdesk with the launch word, by davuz for the next
# test, or by hand.
add_executable(hearkey hearkey_main.cpp)
target_link_libraries(hearkey PRIVATE hearkey_entry hk_warnings)
