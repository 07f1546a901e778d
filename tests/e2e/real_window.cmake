# The program in a real X server (Xvfb): title, client size, pixels on screen, Alt+Enter and
# the close button; a scaled, resized and maximised window under a window manager (evilwm).
# Registered once the game's application class exists; the test installs the X tools it needs
# (scripts/install-deps.sh) and is skipped only when they cannot be had.
find_package(Python3 COMPONENTS Interpreter)
if(NOT WIN32 AND Python3_Interpreter_FOUND AND TARGET trn6 AND EXISTS ${CMAKE_SOURCE_DIR}/src/game/CShaveApp.cpp)
  add_test(NAME RealWindow.PlayInXvfb
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/real_window.py $<TARGET_FILE:trn6>
                   ${CMAKE_SOURCE_DIR}/scripts/install-deps.sh)
  set_tests_properties(RealWindow.PlayInXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
endif()
