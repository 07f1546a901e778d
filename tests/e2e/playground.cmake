# The playground example played headless from its scripts in tests/examples/playground/, each
# checking pixels of the page: the first binds a key and saves the bindings, the second starts
# with them; the sound check reads the sound of a run back; a real window under Xvfb is
# dragged, its button clicked and its sound heard.
if(TARGET playground)
  set(_dir ${CMAKE_SOURCE_DIR}/tests/examples/playground)
  set(_keys ${CMAKE_CURRENT_BINARY_DIR}/playground-keys.dat)
  add_test(NAME e2e.playground.FreshBindings COMMAND ${CMAKE_COMMAND} -E rm -f ${_keys})
  set_tests_properties(e2e.playground.FreshBindings PROPERTIES FIXTURES_SETUP playground_fresh)
  # Played and recorded; the recording (its last page as pixel checks) replays.
  set(_recording ${CMAKE_CURRENT_BINARY_DIR}/playground-recorded.txt)
  add_test(NAME e2e.playground.Play
           COMMAND playground --script ${_dir}/playground.txt --keys ${_keys} --record ${_recording}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(e2e.playground.Play PROPERTIES FIXTURES_REQUIRED playground_fresh
                       FIXTURES_SETUP playground_saved)
  add_test(NAME e2e.playground.RecordingReplays
           COMMAND playground --script ${_recording} --keys ${CMAKE_CURRENT_BINARY_DIR}/playground-keys-replay.dat
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(e2e.playground.RecordingReplays PROPERTIES FIXTURES_REQUIRED playground_saved)
  add_test(NAME e2e.playground.BindingsLoaded
           COMMAND playground --script ${_dir}/playground_keys.txt --keys ${_keys}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(e2e.playground.BindingsLoaded PROPERTIES FIXTURES_REQUIRED playground_saved)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME e2e.playground.Sound COMMAND ${Python3_EXECUTABLE} ${_dir}/check_sound.py $<TARGET_FILE:playground>)
    set_tests_properties(e2e.playground.Sound PROPERTIES TIMEOUT 60)
    add_test(NAME e2e.playground.Screenshot
             COMMAND ${Python3_EXECUTABLE} ${_dir}/check_screenshot.py $<TARGET_FILE:playground>)
    add_test(NAME e2e.playground.Sprites COMMAND ${Python3_EXECUTABLE} ${_dir}/check_sprites.py ${CMAKE_SOURCE_DIR})
    # In a real window under Xvfb, its sound on SDL's disk audio device.
    add_test(NAME RealWindow.PlaygroundInXvfb
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/real_playground.py $<TARGET_FILE:playground>
                     ${CMAKE_SOURCE_DIR}/scripts/install-deps.sh)
    set_tests_properties(RealWindow.PlaygroundInXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)
  endif()
endif()
