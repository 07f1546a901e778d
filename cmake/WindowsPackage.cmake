# The Windows packages, made in build/windows:
#   cpack -G ZIP    trn6-<version>-win64.zip: unpack anywhere and start trn6.exe
#   cpack -G NSIS   trn6-<version>-win64-setup.exe: installs into Program Files with a Start-menu
#                   entry and an uninstaller listed in Apps & features (Debian's nsis builds it)
# Both hold trn6.exe, igf2png.exe, data\, a player's README and the licences.
if(TARGET trn6)
  install(TARGETS trn6 RUNTIME DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/data/shave.wav ${CMAKE_SOURCE_DIR}/data/foam.wav ${CMAKE_SOURCE_DIR}/data/hurt.wav
          DESTINATION data)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION data FILES_MATCHING PATTERN "level*.txt"
          PATTERN icons EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/doc/windows/README.txt DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSES/GPL-2.0.txt DESTINATION .)
  if(TARGET igf2png)
    install(TARGETS igf2png RUNTIME DESTINATION .)  # turns shot.igf files into PNGs
  endif()

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME trn6)
  set(CPACK_PACKAGE_VENDOR "The Velkor crew")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME trn6-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TRN6, the armpit-shaving arcade game, for 64-bit Windows")
  set(CPACK_STRIP_FILES ON)

  # The installer: everything in one folder under Program Files, as the zip has it.
  set(CPACK_PACKAGE_INSTALL_DIRECTORY TRN6)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY TRN6)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_PACKAGE_NAME TRN6)
  set(CPACK_NSIS_DISPLAY_NAME "TRN6 ${PROJECT_VERSION}")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_PACKAGE_EXECUTABLES trn6 TRN6)
  set(CPACK_NSIS_INSTALLED_ICON_NAME trn6.exe)
  set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/data/icon.ico)
  set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/data/icon.ico)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # A 64-bit installer for a 64-bit game: it sees the 64-bit Program Files and registry as
  # Windows shows them, and runs where only 64-bit programs can (a 64-bit-only Wine).
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/WindowsPackageNames.cmake)
  include(CPack)
endif()
