# The script runner and the recorder from the outside: record and replay give the same
# frames, a cut-short recording keeps its lines, failures give their exit codes.
find_package(Python3 COMPONENTS Interpreter)
if(NOT WIN32 AND Python3_Interpreter_FOUND AND TARGET trn6)  # runs the program directly, not under Wine
  add_test(NAME e2e.ScriptRunner
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/script_runner.py $<TARGET_FILE:trn6>
                   ${CMAKE_CURRENT_LIST_DIR}/fixture ${CMAKE_CURRENT_LIST_DIR}/scripts)
  set_tests_properties(e2e.ScriptRunner PROPERTIES TIMEOUT 600)
endif()
