# What `cmake --install` and the Debian package put where: programs in bin, shipped data in share/tarvo,
# the desktop entry, icon, manual page and package documents in their standard places.
include(GNUInstallDirs)

# Scripts among the data keep their execute bit.
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvo USE_SOURCE_PERMISSIONS)
install(FILES packaging/tarvo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/tarvo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual page and changelog go compressed, as Debian expects them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(tarvo_gzipped)
foreach(source IN ITEMS packaging/tarvo.1 packaging/tarvo-admin.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(target ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${target}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND tarvo_gzipped ${target})
endforeach()
add_custom_target(tarvo_packaging_files ALL DEPENDS ${tarvo_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/tarvo.1.gz ${CMAKE_BINARY_DIR}/packaging/tarvo-admin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarvo <tarvo@tarvo.ba>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "double-entry bookkeeping for companies and associations")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvo (Finansijsko knjigovodstvo) keeps the books of several companies,\neach for several business years: journal vouchers, ledger reports,\nautomatic posting, cash desk, open items, fixed assets and the year-end.\nThe data live in a MariaDB server; when none answers on the local port,\nTarvo starts a private one of its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The private server needs only the server binaries; a system service would take port 3306 with a root
# that logs in by socket only, so the full server package is at most suggested.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "mariadb-server-core, mariadb-client, fonts-crosextra-carlito, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mariadb-server")
include(CPack)
