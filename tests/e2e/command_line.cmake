# The command line and the manual pages: --scale and its refusals, the hints of a start without
# a display, and every option of --help in trn6(6), whose pages pass man --warnings.
find_package(Python3 COMPONENTS Interpreter)
if(NOT WIN32 AND Python3_Interpreter_FOUND AND TARGET trn6)
  add_test(NAME e2e.CommandLine
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/command_line.py $<TARGET_FILE:trn6>
                   ${CMAKE_CURRENT_LIST_DIR}/fixture)
  set_tests_properties(e2e.CommandLine PROPERTIES TIMEOUT 120
                       FAIL_REGULAR_EXPRESSION "AddressSanitizer|LeakSanitizer|runtime error")
  add_test(NAME e2e.ManualMatchesTheProgram
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/manual.py $<TARGET_FILE:trn6>
                   ${CMAKE_SOURCE_DIR}/doc)
  set_tests_properties(e2e.ManualMatchesTheProgram PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
