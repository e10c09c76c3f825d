# Installation and the Debian package. Included at the end of the top-level list, once every target exists.
include(GNUInstallDirs)
# Installing and packaging never build: the package test packs what the test build holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Every program of the project is an executable named merovalix*; tests and benchmarks are not installed.
# A new program needs nothing here: its target is found by name, and its manual pages by its name
# in man/ru and man/en.
get_property(all_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set(PROGRAM_TARGETS)
foreach(target ${all_targets})
  get_target_property(target_type ${target} TYPE)
  if(target_type STREQUAL "EXECUTABLE" AND target MATCHES "^merovalix")
    list(APPEND PROGRAM_TARGETS ${target})
  endif()
endforeach()
install(TARGETS ${PROGRAM_TARGETS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The release day (YYYY-MM-DD) from the changelog's date.
string(REGEX MATCH "^[A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+)" release_match "${MEROVALIX_RELEASE_DATE}")
set(day "${CMAKE_MATCH_1}")
set(month_name "${CMAKE_MATCH_2}")
set(year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${month_name}" month_index)
if(NOT release_match OR month_index LESS 0)
  message(FATAL_ERROR "MEROVALIX_RELEASE_DATE must read like \"Wed, 16 Dec 2026 12:00:00 +0000\"")
endif()
math(EXPR month "${month_index} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
set(MEROVALIX_RELEASE_DAY "${year}-${month}-${day}")

# Given to lintian and dpkg as the package's maintainer: set it to the real address of whoever
# builds and distributes the package.
set(MEROVALIX_MAINTAINER "Merovalix maintainers <maintainers@merovalix.org>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")

set(APP_ID org.merovalix.Merovalix)
set(generated ${CMAKE_BINARY_DIR}/generated)
configure_file(desktop/${APP_ID}.metainfo.xml.in ${generated}/${APP_ID}.metainfo.xml @ONLY)
install(FILES desktop/${APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES desktop/icons/merovalix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES desktop/icons/merovalix-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME merovalix.png)
endforeach()

# Manual pages, compressed as Debian wants them: Russian ones under man/ru, English ones in the
# default place.
find_program(GZIP gzip REQUIRED)
set(manual_pages)
foreach(program ${PROGRAM_TARGETS})
  foreach(language ru en)
    set(page ${CMAKE_SOURCE_DIR}/man/${language}/${program}.1)
    if(NOT EXISTS ${page})
      message(FATAL_ERROR "${program} has no manual page man/${language}/${program}.1")
    endif()
    set(compressed ${generated}/man/${language}/${program}.1.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/man/${language}
                       COMMAND ${GZIP} -9nc ${page} > ${compressed}
                       DEPENDS ${page} VERBATIM)
    list(APPEND manual_pages ${compressed})
    if(language STREQUAL "en")
      install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    endif()
  endforeach()
endforeach()

# The package's documents: copyright, changelog, the README and the help topics.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/merovalix)
configure_file(cmake/debian/changelog.in ${generated}/changelog @ONLY)
add_custom_command(OUTPUT ${generated}/changelog.gz
                   COMMAND ${GZIP} -9nc ${generated}/changelog > ${generated}/changelog.gz
                   DEPENDS ${generated}/changelog VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${manual_pages} ${generated}/changelog.gz)
install(FILES cmake/debian/copyright ${generated}/changelog.gz README.md DESTINATION ${doc_dir})
file(GLOB help_topics CONFIGURE_DEPENDS resources/help/*.html)
install(FILES ${help_topics} DESTINATION ${doc_dir}/help)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merovalix)
set(CPACK_PACKAGE_VENDOR "Merovalix")
set(CPACK_PACKAGE_CONTACT "${MEROVALIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "training and testing for relay protection and automation staff")
set(CPACK_PACKAGE_DESCRIPTION "\
Merovalix trains and examines the staff who maintain relay protection and
automation in electrical networks. Its interface is in Russian.

It offers question banks by theme with browsing, a learning mode and timed
tests with a grade and a printable protocol; a results journal; a phasing
workbench that draws the vector diagrams of directional and distance relays
from measured currents and voltages; and current-transformer scheme
exercises. Questions, tips and exercises live in a Firebird database, used
through the embedded engine or a Firebird server shared by a classroom.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Beyond the linked libraries: the embedded engine (a plugin the client loads; it brings the UDF
# library the database expects), Qt's Russian texts and the fonts the forms are mapped to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-calculator | galculator | mate-calc | x11-apps")
include(CPack)
