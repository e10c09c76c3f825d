# Installation and the Debian package. Included at the end of the top-level list, once every target exists.
include(GNUInstallDirs)

# Every program of the project is an executable named merovalix*; tests and benchmarks are not installed.
get_property(all_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set(PROGRAM_TARGETS)
foreach(target ${all_targets})
  get_target_property(target_type ${target} TYPE)
  if(target_type STREQUAL "EXECUTABLE" AND target MATCHES "^merovalix")
    list(APPEND PROGRAM_TARGETS ${target})
  endif()
endforeach()
install(TARGETS ${PROGRAM_TARGETS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(APP_ID org.merovalix.Merovalix)
install(FILES desktop/${APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES desktop/icons/merovalix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES desktop/icons/merovalix-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME merovalix.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merovalix)
set(CPACK_PACKAGE_VENDOR "Merovalix")
set(CPACK_PACKAGE_CONTACT "Merovalix maintainers <merovalix@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Training and testing for relay protection and automation staff")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Beyond the linked libraries: the embedded engine (a plugin the client loads), Qt's Russian texts,
# the fonts the forms are mapped to, and the UDF library the database server expects beside us.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, qt6-translations-l10n, fonts-liberation2, libib-util")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-calculator | galculator | mate-calc | x11-apps")
include(CPack)
