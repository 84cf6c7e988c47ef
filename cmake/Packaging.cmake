# The Debian package of an installation: `cpack -G DEB` in the build folder makes
# kelvork_<version>_<arch>.deb with every installed file under /usr. Its dependencies on shared
# libraries are found by dpkg-shlibdeps; what the programs load at run time without linking it
# (Qt's SQLite driver) is named here.
set(CPACK_PACKAGE_NAME kelvork)
set(CPACK_PACKAGE_VENDOR "Kelvork developers")
set(CPACK_PACKAGE_CONTACT "Kelvork developers <kelvork@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fingerprint time and attendance: Kelvork, Termdesk and libtermlink")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvork keeps employees, shifts and punches and calculates their attendance; Termdesk collects\
 the punches of the attendance terminals into its database; libtermlink is the C library both\
 talk to the terminals through.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libtermlink is in the package itself: dpkg-shlibdeps looks for it there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, fonts-noto-cjk | fonts-wqy-microhei")
include(CPack)
