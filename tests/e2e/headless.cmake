# Plays the game headless from the scripts in tests/e2e/scripts/; each script checks the
# screen with its own expect lines. The customers come from tests/e2e/fixture/data/.
if(TARGET trn6)
  file(GLOB _scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scripts/*.txt)
  foreach(_s IN LISTS _scripts)
    get_filename_component(_name ${_s} NAME_WE)
    add_test(NAME e2e.headless.${_name}
             COMMAND trn6 --script ${_s} --base ${CMAKE_CURRENT_LIST_DIR}/fixture
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endif()
