# The Windows package: `cpack -G ZIP` in build/windows makes trn6-<version>-win64.zip with
# trn6.exe, its data\ folder, igf2png.exe and the README: unpack anywhere and start trn6.exe.
if(TARGET trn6)
  install(TARGETS trn6 RUNTIME DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/data/shave.wav ${CMAKE_SOURCE_DIR}/data/foam.wav ${CMAKE_SOURCE_DIR}/data/hurt.wav
          DESTINATION data)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION data FILES_MATCHING PATTERN "level*.txt")
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION .)
  if(TARGET igf2png)
    install(TARGETS igf2png RUNTIME DESTINATION .)  # turns shot.igf files into PNGs
  endif()

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME trn6)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME trn6-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TRN6, the armpit-shaving arcade game, for 64-bit Windows")
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endif()
