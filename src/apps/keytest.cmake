# The English typing test: started by regdesk with the launch word, or by hand.
if(TARGET keytest_windows)
  add_executable(keytest keytest_main.cpp)
  target_link_libraries(keytest PRIVATE keytest_windows hk_warnings)
endif()
