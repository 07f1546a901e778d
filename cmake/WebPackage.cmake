# (Each --preload-file goes in SHELL: or CMake folds the repeated flag into one.)
# The browser build: trn6.js, trn6.wasm and trn6.data (data/ packaged) beside our own
# trn6.html in <build>/web/, and the zip of that folder (target trn6_web_zip).
set(TRN6_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set_target_properties(trn6 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TRN6_WEB_DIR} SUFFIX ".js")
file(GLOB _web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/level*.txt ${CMAKE_SOURCE_DIR}/data/*.wav)
set(_preload)
foreach(_f IN LISTS _web_data)
  get_filename_component(_n ${_f} NAME)
  list(APPEND _preload "SHELL:--preload-file ${_f}@/data/${_n}")
endforeach()
# No --closure (Debian's closure compiler is too old); the page is ours, not emscripten's.
target_link_options(trn6 PRIVATE ${_preload} -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
                    -sEXPORTED_RUNTIME_METHODS=[UTF8ToString] -sENVIRONMENT=web)
set_property(TARGET trn6 APPEND PROPERTY LINK_DEPENDS ${_web_data})
# The page is copied at configure time (and again whenever it changes).
configure_file(${CMAKE_SOURCE_DIR}/web/trn6.html ${TRN6_WEB_DIR}/trn6.html COPYONLY)
set(TRN6_WEB_ZIP ${CMAKE_BINARY_DIR}/trn6-${PROJECT_VERSION}-web.zip)
add_custom_target(trn6_web_zip
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TRN6_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${TRN6_WEB_ZIP} --format=zip trn6.html trn6.js trn6.wasm trn6.data
  WORKING_DIRECTORY ${TRN6_WEB_DIR} DEPENDS trn6 COMMENT "Zipping the browser build")

# The same program for Node, on Node's own file system, so the headless scripts play it as
# the browser runs it (wasm, libc++, no threads) and check its screens (tests/e2e/headless.cmake).
if(VELKOR_TESTS)
  add_executable(trn6_node ${CMAKE_SOURCE_DIR}/src/game/main.cpp)
  target_link_libraries(trn6_node PRIVATE velkor_all)
  target_compile_definitions(trn6_node PRIVATE TRN6_VERSION="${PROJECT_VERSION}")
  target_link_options(trn6_node PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
endif()
