# What a Debian package holds beside the programs, their manual pages and
# the converter's completion: the copyright and changelog files; and the
# package of all of it (cpack -G DEB in the build folder).

set(DUNMERE_MAINTAINER "Holbrath <dunmere@holbrath.org>" CACHE STRING
    "The maintainer named in the Debian package")

find_program(GZIP gzip REQUIRED)

# The package's own documentation: the copyright notice and a changelog in
# Debian's format, compressed.
configure_file(${PROJECT_SOURCE_DIR}/cmake/copyright.in ${PROJECT_BINARY_DIR}/package/copyright @ONLY)
execute_process(COMMAND date -u -R -d ${DUNMERE_RELEASE_DATE}
                OUTPUT_VARIABLE dunmere_changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/changelog.in ${PROJECT_BINARY_DIR}/package/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/package/changelog.gz
  COMMAND ${GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/package/changelog > ${PROJECT_BINARY_DIR}/package/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/package/changelog)
add_custom_target(dunmere_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/package/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/package/copyright ${PROJECT_BINARY_DIR}/package/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dunmere)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dunmere)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DUNMERE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # dunmere_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DUNMERE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # dependencies from the binaries
# The face the window's layout is measured for, and Qt's Wayland plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-extra, qt6-wayland")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert lengths between millimetres and mils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Dunmere is a small desktop tool for printed-circuit-board work. Its window
holds two converters side by side, millimetres to mils and mils to
millimetres (100 mil = 2.54 mm). The command-line converter dunmere-convert
shows the same results for texts given as arguments or lines of input.

Every conversion runs in 80-bit extended arithmetic done in integers, so the
15 digits shown are the same on every processor and compiler.")
include(CPack)
