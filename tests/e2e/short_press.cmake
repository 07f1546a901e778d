# Taps and clicks whose release follows the press at once, in a real X server (Xvfb): they
# reach the game as presses. Skipped only when Xvfb is missing (see real_window.cmake).
find_package(Python3 COMPONENTS Interpreter)
if(NOT WIN32 AND Python3_Interpreter_FOUND AND TARGET trn6 AND EXISTS ${CMAKE_SOURCE_DIR}/src/game/CShaveApp.cpp)
  add_test(NAME RealWindow.ShortPresses
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/short_press.py $<TARGET_FILE:trn6>
                   ${CMAKE_SOURCE_DIR}/scripts/install-deps.sh)
  set_tests_properties(RealWindow.ShortPresses PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
endif()
