# A start without any display fails with one clear line and leaves the process cleanly: the
# application object (made before main) must not touch window-system state that is already
# gone at exit, which the sanitizer build would report.
if(NOT WIN32 AND TARGET trn6)  # a display that cannot be opened is an X11 matter
  add_test(NAME e2e.FailedStartExitsCleanly
           COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=x11
                   $<TARGET_FILE:trn6>)
  set_tests_properties(e2e.FailedStartExitsCleanly PROPERTIES
                       PASS_REGULAR_EXPRESSION "cannot open a window"
                       FAIL_REGULAR_EXPRESSION "AddressSanitizer|LeakSanitizer|runtime error")
endif()

# The same after a start that fails once the window and its class exist (the input cannot
# start), headless: the window class is still registered when the application object goes.
add_executable(failed_start_after_window ${CMAKE_CURRENT_LIST_DIR}/failed_start_after_window.cpp)
target_link_libraries(failed_start_after_window PRIVATE velkor_all)
add_test(NAME e2e.FailedStartAfterWindowExitsCleanly COMMAND failed_start_after_window)
set_tests_properties(e2e.FailedStartAfterWindowExitsCleanly PROPERTIES
                     PASS_REGULAR_EXPRESSION "start failed after the window was made"
                     FAIL_REGULAR_EXPRESSION "AddressSanitizer|LeakSanitizer|runtime error")
