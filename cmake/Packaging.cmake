# The Debian package: `cpack -G DEB` in a build folder makes trn6_<version>_<arch>.deb from
# what `cmake --install` puts in place (the game and its data under share/trn6, the trn6
# command, the igf2png tool, the desktop entry and icon) plus the manual page below. dpkg-shlibdeps (dpkg-dev)
# works out the library dependencies from the program itself and from a stand-in for the
# libraries it opens at run time.
if(NOT TARGET trn6 OR WIN32)
  return()
endif()
include(GNUInstallDirs)

# igf2png goes with the game, so that shot.igf files (older ones too) can be turned into PNGs;
# beside the game, where Debian puts a game's programs.
if(TARGET igf2png)
  install(TARGETS igf2png RUNTIME DESTINATION ${TRN6_INSTALL_BINDIR})
endif()

# The manual pages of doc/ (NAME.SECTION), compressed as Debian ships them.
file(GLOB _pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/*.[1-9])
set(_compressed)
foreach(_page IN LISTS _pages)
  get_filename_component(_name ${_page} NAME)
  string(REGEX REPLACE ".*\\." "" _section ${_name})
  set(_out ${CMAKE_BINARY_DIR}/man/${_name})
  add_custom_command(OUTPUT ${_out}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E copy ${_page} ${_out}
    COMMAND gzip -9nf ${_out}
    DEPENDS ${_page}
    COMMENT "Compressing the manual page ${_name}")
  list(APPEND _compressed ${_out}.gz)
  install(FILES ${_out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${_section})
endforeach()
add_custom_target(trn6_manual ALL DEPENDS ${_compressed})

# The licence and the history, where Debian keeps them: the copyright file (machine-readable)
# and the changelog of the packaging. The maintainer is a setting, so that whoever builds the
# package for others puts their own name and address in it.
set(VELKOR_PACKAGE_MAINTAINER "TRN6 developers <trn6@example.org>" CACHE STRING
    "Maintainer of the Debian package: Name <address>")
set(VELKOR_PACKAGE_REVISION 1 CACHE STRING "Debian revision of the package (the part after the dash)")
set(_doc ${CMAKE_BINARY_DIR}/packagedoc)
configure_file(${CMAKE_SOURCE_DIR}/doc/debian/changelog.in ${_doc}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${_doc}/changelog.Debian.gz
  COMMAND gzip -9nkf ${_doc}/changelog.Debian
  DEPENDS ${_doc}/changelog.Debian
  COMMENT "Compressing the package's changelog")
add_custom_target(trn6_changelog ALL DEPENDS ${_doc}/changelog.Debian.gz)
install(FILES ${CMAKE_SOURCE_DIR}/doc/debian/copyright ${_doc}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/trn6)
install(FILES ${CMAKE_SOURCE_DIR}/doc/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME trn6)

set(CPACK_PACKAGE_NAME trn6)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velkor")
set(CPACK_PACKAGE_CONTACT "${VELKOR_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "armpit-shaving arcade game in a text-mode window")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Customers come one after another; with the mouse the player lathers each armpit\n"
  "with a brush and shaves it with a razor down to the hair length the customer\n"
  "asked for, without cutting the skin and before their endurance runs out.\n"
  "The game draws an emulated 80x25 text console in a window or in full screen.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELKOR_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# SDL2, FreeType and fontconfig are opened at run time, out of dpkg-shlibdeps' sight: a small
# program that links them (built, never installed) stands in for them. dpkg-shlibdeps reads it
# and the installed programs in one run, so each library package is named once.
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
