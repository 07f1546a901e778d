# GoogleTest built from the sources Debian's googletest package installs, for the builds that
# cannot use the system's libraries (Windows, the browser).
if(VELKOR_TESTS AND NOT TARGET GTest::gtest)
  set(VELKOR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  if(NOT EXISTS ${VELKOR_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${VELKOR_GTEST_SOURCE}: "
                        "install Debian's googletest package (scripts/install-deps.sh, scripts/install-windows-deps.sh)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${VELKOR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Newer GoogleTest sources name their targets GTest::… themselves.
  foreach(_t gtest gtest_main gmock)
    if(NOT TARGET GTest::${_t})
      add_library(GTest::${_t} ALIAS ${_t})
    endif()
  endforeach()
  # find_package(GTest) in tests/ then finds these targets.
  set(GTest_FOUND TRUE)
  set(GTEST_FOUND TRUE)
endif()
