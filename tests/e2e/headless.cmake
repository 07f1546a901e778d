# Plays the game headless from the scripts in tests/e2e/scripts/; each script checks the
# screen with its own expect lines. The customers come from tests/e2e/fixture/data/, or from
# tests/e2e/fixture_<script>/data/ where a script needs customers of its own.
set(_program trn6)
if(EMSCRIPTEN)
  set(_program trn6_node)
endif()
if(TARGET ${_program})
  file(GLOB _scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scripts/*.txt)
  foreach(_s IN LISTS _scripts)
    get_filename_component(_name ${_s} NAME_WE)
    set(_base ${CMAKE_CURRENT_LIST_DIR}/fixture)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/fixture_${_name})
      set(_base ${CMAKE_CURRENT_LIST_DIR}/fixture_${_name})
    endif()
    add_test(NAME e2e.headless.${_name}
             COMMAND ${_program} --script ${_s} --base ${_base}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endif()
