# One static library per subsystem folder; sources are picked up by glob so new
# files need no edit here.
function(velkor_subsystem name folder)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  add_library(${name} STATIC ${_src} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# A test program per folder under tests/, linked against the whole framework.
function(velkor_test_folder folder)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(WIN32)
    # Tests of the SDL, POSIX and browser backends (the log channel's socket and the XDG folders among them) stay
    # with their builds; Win32* tests only here.
    list(FILTER _src EXCLUDE REGEX "/(Sdl|Posix|Web)[^/]*\\.cpp$|/(LogChannel|UserFolders)Test\\.cpp$")
  elseif(EMSCRIPTEN)
    # Under Node: no SDL, no sockets for the log channel (the browser's goes to its console),
    # no processes to fork and signals to stop them for the recording file's death tests.
    list(FILTER _src EXCLUDE REGEX "/(Win32|Sdl)[^/]*\\.cpp$|/(LogChannel|PosixRecordFile)Test\\.cpp$")
  else()
    list(FILTER _src EXCLUDE REGEX "/(Win32|Web)[^/]*\\.cpp$")
  endif()
  if(NOT _src)
    return()
  endif()
  string(REPLACE "/" "_" _name "test_${folder}")
  add_executable(${_name} ${_src})
  target_link_libraries(${_name} PRIVATE velkor_all GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${_name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(EMSCRIPTEN)
    # Node's own file system under the program, so the tests read and write real files. The
    # glue stays in lines: Node quotes the line an abort threw from, not the whole program.
    target_link_options(${_name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 "SHELL:--minify 0")
  endif()
  target_compile_definitions(${_name} PRIVATE VELKOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                              VELKOR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # One test per program: listing the cases would start Wine for every program at build time.
    add_test(NAME ${_name} COMMAND ${_name})
    if(_name STREQUAL "test_platform")
      # Its log-channel test opens the one viewer window "Tolvar V2" of the Wine session, which
      # every other test program running at the same time would send its log lines to.
      set_tests_properties(${_name} PROPERTIES RUN_SERIAL TRUE)
    endif()
    return()
  endif()
  # Only one variable fits here (the discovered tests split a list); the test presets set
  # SDL_AUDIODRIVER too.
  gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endfunction()
