# A headless run never loads the display and typeface libraries (SDL2 and the fifty-odd
# libraries it brings, FreeType, fontconfig): they are loaded when a real window or the
# console first needs them. The dynamic loader lists every library it opens.
if(NOT WIN32 AND TARGET trn6)  # the Linux dynamic loader
  add_test(NAME e2e.startup.HeadlessLoadsNoDisplayLibraries
           COMMAND trn6 --script ${CMAKE_CURRENT_LIST_DIR}/scripts/title.txt --base ${CMAKE_CURRENT_LIST_DIR}/fixture
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(e2e.startup.HeadlessLoadsNoDisplayLibraries PROPERTIES
                       ENVIRONMENT "LD_DEBUG=files"
                       FAIL_REGULAR_EXPRESSION "libSDL2|libfreetype|libfontconfig")
endif()
