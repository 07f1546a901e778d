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
