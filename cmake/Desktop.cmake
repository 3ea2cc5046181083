# The game as a Linux desktop program: its skins and icons drawn at build time, install rules and a .deb.
set(ZELVORIN_ART_DIR ${CMAKE_BINARY_DIR}/drawn)
set(ZELVORIN_SKIN_FILES)
foreach(slot 1 2 3 4)
  list(APPEND ZELVORIN_SKIN_FILES ${ZELVORIN_ART_DIR}/skins/f_skin${slot}.bmp)
endforeach()
set(ZELVORIN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ZELVORIN_ICON_FILES)
foreach(size ${ZELVORIN_ICON_SIZES})
  list(APPEND ZELVORIN_ICON_FILES ${ZELVORIN_ART_DIR}/icons/zelvorin-${size}.png)
endforeach()

add_custom_command(OUTPUT ${ZELVORIN_SKIN_FILES}
                   COMMAND zelvorin-skingen skins ${ZELVORIN_ART_DIR}/skins
                   DEPENDS zelvorin-skingen
                   COMMENT "Drawing the user skins")
add_custom_command(OUTPUT ${ZELVORIN_ICON_FILES}
                   COMMAND zelvorin-skingen icons ${ZELVORIN_ART_DIR}/icons
                   DEPENDS zelvorin-skingen
                   COMMENT "Drawing the program icons")
add_custom_target(zelvorin_art_files ALL DEPENDS ${ZELVORIN_SKIN_FILES} ${ZELVORIN_ICON_FILES})

if(TARGET zelvorin)
  # The game looks for its skins beside its program file, so a build can be played where it was built.
  add_custom_target(zelvorin_skins_beside_program ALL
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZELVORIN_SKIN_FILES} $<TARGET_FILE_DIR:zelvorin>
                    # and the bundled levels, which a first start opens
                    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:zelvorin>/levels
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/levels/starter.fvs
                            $<TARGET_FILE_DIR:zelvorin>/levels/starter.fvs
                    DEPENDS ${ZELVORIN_SKIN_FILES}
                    COMMENT "Placing the user skins beside zelvorin")
  add_dependencies(zelvorin_skins_beside_program zelvorin_art_files)
  add_dependencies(zelvorin zelvorin_skins_beside_program)

  # The program and its skins share a private folder, since the game reads skins from its own directory;
  # the command on the path is a link to it, and the game resolves links when it finds that directory.
  set(ZELVORIN_PROGRAM_DIR lib/zelvorin)
  install(TARGETS zelvorin RUNTIME DESTINATION ${ZELVORIN_PROGRAM_DIR})
  install(FILES ${ZELVORIN_SKIN_FILES} DESTINATION ${ZELVORIN_PROGRAM_DIR})
  file(MAKE_DIRECTORY ${ZELVORIN_ART_DIR}/bin)
  file(CREATE_LINK ../${ZELVORIN_PROGRAM_DIR}/zelvorin ${ZELVORIN_ART_DIR}/bin/zelvorin SYMBOLIC)
  install(FILES ${ZELVORIN_ART_DIR}/bin/zelvorin DESTINATION ${CMAKE_INSTALL_BINDIR})

  install(DIRECTORY ${CMAKE_SOURCE_DIR}/levels/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zelvorin/levels FILES_MATCHING PATTERN "*.fvs")
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/zelvorin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/zelvorin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  foreach(size ${ZELVORIN_ICON_SIZES})
    install(FILES ${ZELVORIN_ART_DIR}/icons/zelvorin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zelvorin.png)
  endforeach()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME zelvorin)
  set(CPACK_PACKAGE_VENDOR "Zelvorin")
  set(CPACK_PACKAGE_CONTACT "Zelvorin team <team@zelvorin.invalid>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Box-pushing puzzle on a hexagonal grid")
  # The summary above is the package's first line; this is the body, in lines short enough for a terminal.
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
         "Zelvorin is a game of Favagon: a person walks in six directions on a\n"
         "hexagonal grid and pushes boxes, one at a time and never pulling, until\n"
         "every target holds a box. It plays level collections (.fvs), keeps each\n"
         "player's best solutions, and draws the board with four skins of its own\n"
         "or the player's.")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY zelvorin)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The window needs a platform plugin at run time, which no linked library names.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  find_program(ZELVORIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(ZELVORIN_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, libqt6widgets6, libqt6gui6, libqt6core6")
  endif()
  include(CPack)
endif()
