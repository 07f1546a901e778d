# Every C++ file under src/ and tests/ is as .clang-format writes it (Linux build only: the
# formatter is a build-machine tool).
find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME style_clang_format COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-format.sh)
endif()
