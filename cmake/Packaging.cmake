# The Debian package: `cpack -G DEB` in a build folder makes trn6_<version>_<arch>.deb from
# what `cmake --install` puts in place (the game and its data under share/trn6, the trn6
# command, the desktop entry and icon) plus the manual page below. dpkg-shlibdeps (dpkg-dev)
# works out the library dependencies from the program itself and from a stand-in for the
# libraries it opens at run time.
if(NOT TARGET trn6 OR WIN32)
  return()
endif()
include(GNUInstallDirs)

# The manual pages (the game, and its script language), compressed as Debian ships them.
set(_manuals)
foreach(_page trn6.6 trn6-script.5)
  string(REGEX REPLACE ".*\\." "" _section ${_page})
  set(_man ${CMAKE_BINARY_DIR}/man/${_page})
  add_custom_command(OUTPUT ${_man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/doc/${_page} ${_man}
    COMMAND gzip -9nf ${_man}
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/${_page}
    COMMENT "Compressing the manual page ${_page}")
  install(FILES ${_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${_section})
  list(APPEND _manuals ${_man}.gz)
endforeach()
add_custom_target(trn6_manual ALL DEPENDS ${_manuals})

set(CPACK_PACKAGE_NAME trn6)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velkor")
set(CPACK_PACKAGE_CONTACT "TRN6 developers <trn6@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "armpit-shaving arcade game in a text-mode window")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Customers come one after another; with the mouse the player lathers each armpit\n"
  "with a brush and shaves it with a razor down to the hair length the customer\n"
  "asked for, without cutting the skin and before their patience runs out.\n"
  "The game draws an emulated 80x25 text console in a window or in full screen.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2, FreeType and fontconfig are opened at run time, out of dpkg-shlibdeps' sight: a small
# program that links them (built, never installed) stands in for them, and cpack adds what
# dpkg-shlibdeps says of it to what it says of the game.
add_executable(trn6_runtime_libs ${CMAKE_SOURCE_DIR}/src/platform/posix/RuntimeLibrariesProbe.cpp)
target_link_libraries(trn6_runtime_libs PRIVATE PkgConfig::SDL2 Freetype::Freetype Fontconfig::Fontconfig)
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageRuntimeDepends.cmake.in
               ${CMAKE_BINARY_DIR}/PackageRuntimeDepends.cmake.tmp @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/PackageRuntimeDepends.cmake
     INPUT ${CMAKE_BINARY_DIR}/PackageRuntimeDepends.cmake.tmp)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageRuntimeDepends.cmake)
# Shipped without debugging symbols, as Debian packages are (a tenth of the size).
set(CPACK_STRIP_FILES ON)
# The console font: the "Arial" face that fontconfig resolves; the game runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
include(CPack)
