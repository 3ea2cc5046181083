# The game as a Linux desktop program: its skins and icons drawn at build time, install rules and a .deb.
#
# Installed layout (Debian's): the two game programs in games/, the tools in bin/, skins and levels in
# share/zelvorin, which the game finds from its own folder as ../share/zelvorin.
set(ZELVORIN_APP_ID org.zelvorin.Zelvorin)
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
if(ZELVORIN_HAVE_SVG)
  list(APPEND ZELVORIN_ICON_FILES ${ZELVORIN_ART_DIR}/icons/zelvorin.svg)
endif()

add_custom_command(OUTPUT ${ZELVORIN_SKIN_FILES}
                   COMMAND zelvorin-skingen skins ${ZELVORIN_ART_DIR}/skins
                   DEPENDS zelvorin-skingen
                   COMMENT "Drawing the user skins")
add_custom_command(OUTPUT ${ZELVORIN_ICON_FILES}
                   COMMAND zelvorin-skingen icons ${ZELVORIN_ART_DIR}/icons
                   DEPENDS zelvorin-skingen
                   COMMENT "Drawing the program icons")
add_custom_target(zelvorin_art_files ALL DEPENDS ${ZELVORIN_SKIN_FILES} ${ZELVORIN_ICON_FILES})

# Manual pages and the change log go into the package compressed, without a time stamp, as Debian wants.
set(ZELVORIN_DOC_DIR ${CMAKE_BINARY_DIR}/packaged)
set(ZELVORIN_MAN_PAGES zelvorin.6 zelvorin-term.6 zelvorin-cli.1 favagon-solver.1)
set(ZELVORIN_PACKAGED_FILES)
foreach(page ${ZELVORIN_MAN_PAGES})
  add_custom_command(OUTPUT ${ZELVORIN_DOC_DIR}/${page}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELVORIN_DOC_DIR}
                     COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/man/${page} > ${ZELVORIN_DOC_DIR}/${page}.gz
                     DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page}
                     VERBATIM)
  list(APPEND ZELVORIN_PACKAGED_FILES ${ZELVORIN_DOC_DIR}/${page}.gz)
endforeach()
add_custom_command(OUTPUT ${ZELVORIN_DOC_DIR}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${ZELVORIN_DOC_DIR}
                   COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/NEWS > ${ZELVORIN_DOC_DIR}/changelog.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/NEWS
                   VERBATIM)
list(APPEND ZELVORIN_PACKAGED_FILES ${ZELVORIN_DOC_DIR}/changelog.gz)
add_custom_target(zelvorin_packaged_docs ALL DEPENDS ${ZELVORIN_PACKAGED_FILES})

if(TARGET zelvorin)
  file(GLOB ZELVORIN_LEVEL_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/*.fvs)
  # A build is played where it was built: the skins and the bundled levels lie beside the program.
  add_custom_target(zelvorin_skins_beside_program ALL
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZELVORIN_SKIN_FILES} $<TARGET_FILE_DIR:zelvorin>
                    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:zelvorin>/levels
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZELVORIN_LEVEL_FILES}
                            $<TARGET_FILE_DIR:zelvorin>/levels
                    DEPENDS ${ZELVORIN_SKIN_FILES}
                    COMMENT "Placing the user skins beside zelvorin")
  add_dependencies(zelvorin_skins_beside_program zelvorin_art_files)
  add_dependencies(zelvorin zelvorin_skins_beside_program)

  set(ZELVORIN_DATA_DIR ${CMAKE_INSTALL_DATADIR}/zelvorin)
  install(TARGETS zelvorin RUNTIME DESTINATION ${ZELVORIN_GAMES_DIR} COMPONENT game)
  install(FILES ${ZELVORIN_SKIN_FILES} DESTINATION ${ZELVORIN_DATA_DIR} COMPONENT game)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/levels/ DESTINATION ${ZELVORIN_DATA_DIR}/levels COMPONENT game
          FILES_MATCHING PATTERN "*.fvs")

  install(FILES ${CMAKE_SOURCE_DIR}/desktop/${ZELVORIN_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/${ZELVORIN_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/zelvorin.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          COMPONENT game)
  foreach(size ${ZELVORIN_ICON_SIZES})
    install(FILES ${ZELVORIN_ART_DIR}/icons/zelvorin-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${ZELVORIN_APP_ID}.png
            COMPONENT game)
  endforeach()
  if(ZELVORIN_HAVE_SVG)
    install(FILES ${ZELVORIN_ART_DIR}/icons/zelvorin.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${ZELVORIN_APP_ID}.svg
            COMPONENT game)
  endif()

  # Games' pages are in section 6 and go with the game; the tools' in section 1 go with the tools.
  foreach(page ${ZELVORIN_MAN_PAGES})
    string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${page})
    if(section STREQUAL "6")
      set(component game)
    else()
      set(component tools)
    endif()
    install(FILES ${ZELVORIN_DOC_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
  endforeach()
  # Each package carries the copyright file and the change log in its own doc folder.
  install(FILES ${CMAKE_SOURCE_DIR}/docs/copyright ${ZELVORIN_DOC_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zelvorin COMPONENT game)
  install(FILES ${CMAKE_SOURCE_DIR}/docs/copyright ${ZELVORIN_DOC_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zelvorin-tools COMPONENT tools)

  set(CPACK_GENERATOR DEB)
  # Two packages: the game (section games, programs in /usr/games) and the authors' tools (in /usr/bin).
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL game)
  if(TARGET zelvorin-cli)
    list(APPEND CPACK_COMPONENTS_ALL tools)
  endif()
  set(CPACK_PACKAGE_NAME zelvorin)
  set(CPACK_PACKAGE_VENDOR "Zelvorin")
  set(CPACK_PACKAGE_CONTACT "Zelvorin team <team@zelvorin.invalid>")
  set(CPACK_PACKAGE_INSTALL_DIRECTORY zelvorin)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  find_program(ZELVORIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(ZELVORIN_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()

  set(CPACK_DEBIAN_GAME_PACKAGE_NAME zelvorin)
  set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
  # The summary is the package's first line; the description's body follows in lines short enough for a
  # terminal.
  set(CPACK_COMPONENT_GAME_DESCRIPTION
      "box-pushing puzzle on a hexagonal grid\n"
      "A game of Favagon: a person walks in six directions on a hexagonal\n"
      "grid and pushes boxes, one at a time and never pulling, until every\n"
      "target holds a box. It plays level collections (.fvs), keeps each\n"
      "player's best solutions, and draws the board with four skins of its own\n"
      "or the player's. The game plays in a window or in a terminal.")
  string(REPLACE ";" "" CPACK_COMPONENT_GAME_DESCRIPTION "${CPACK_COMPONENT_GAME_DESCRIPTION}")
  # The window needs a platform plugin at run time, which no linked library names.
  set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "qt6-qpa-plugins")
  if(NOT ZELVORIN_DPKG_SHLIBDEPS)
    string(APPEND CPACK_DEBIAN_GAME_PACKAGE_DEPENDS ", libqt6widgets6, libqt6gui6, libqt6core6, libncursesw6")
  endif()

  set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME zelvorin-tools)
  set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
  set(CPACK_COMPONENT_TOOLS_DESCRIPTION
      "level tools for Zelvorin: checker, solver and generator\n"
      "Tools for authors of Favagon levels, the box-pushing puzzle on a\n"
      "hexagonal grid that Zelvorin plays. zelvorin-cli checks collections,\n"
      "draws and replays levels and reads player record files, and\n"
      "favagon-solver solves levels with the fewest pushes and makes new ones.")
  string(REPLACE ";" "" CPACK_COMPONENT_TOOLS_DESCRIPTION "${CPACK_COMPONENT_TOOLS_DESCRIPTION}")
  include(CPack)
endif()
