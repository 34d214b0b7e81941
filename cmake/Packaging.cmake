# Installation (GNU folders) and the Debian packages `orbit` (the desktop program and orbit-cli) and
# `orbit-sync-server`: `scripts/package.sh`, or `cpack` in a build folder, makes them.
include(GNUInstallDirs)

# Where the project presents itself: the metainfo's home page and its screenshots, the packages' home page.
# The defaults are placeholders in a domain reserved for examples: a release names the project's own.
set(ORBIT_HOMEPAGE_URL "https://orbit.example.org" CACHE STRING "Home page named by the packages and the metainfo")
set(ORBIT_PACKAGE_CONTACT "The Orbit developers <developers@orbit.example.org>" CACHE STRING
    "Maintainer of the packages")
# The software centres' name for the program (reverse domain name); they store it, so it stays fixed once
# released, whatever the home page becomes.
set(ORBIT_APPSTREAM_ID "org.example.orbit.Orbit")
set(ORBIT_DEB_VERSION "${PROJECT_VERSION}-${ORBIT_BUILD_NUMBER}")

add_subdirectory(packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbit)
set(CPACK_PACKAGE_VENDOR "The Orbit developers")
set(CPACK_PACKAGE_CONTACT "${ORBIT_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
# The unit and the configuration are installed to absolute places (/lib/systemd, /etc): they are staged
# through DESTDIR, and the packages' prefix is then CPACK_INSTALL_PREFIX, whatever the build's is.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL desktop server)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE "${ORBIT_BUILD_NUMBER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORBIT_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORBIT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME orbit)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION utils)
# Icons in screens are drawn with the Material Icons font, loaded at run time.
set(CPACK_DEBIAN_DESKTOP_PACKAGE_DEPENDS "fonts-material-design-icons-iconfont")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-qpa-plugins, qt6-wayland, qt6-translations-l10n")
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION "desktop planner with spaced reviews, kanban boards and a calendar
Orbit keeps plans whose tasks come back for review at growing intervals,
kanban boards with lists and cards, and a month calendar of everything
that is due. Reminders appear as desktop notifications, and an account on
an Orbit synchronisation server keeps several devices in step.

This package holds the desktop program, orbit, and orbit-cli, which logs
in, synchronises and inspects the same data without a window.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME orbit-sync-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(ORBIT_SERVER_CONTROL ${PROJECT_SOURCE_DIR}/packaging/debian/orbit-sync-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${ORBIT_SERVER_CONTROL}/conffiles ${ORBIT_SERVER_CONTROL}/postinst ${ORBIT_SERVER_CONTROL}/prerm
    ${ORBIT_SERVER_CONTROL}/postrm)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Orbit synchronisation server
The server behind Orbit's accounts and the synchronisation of their data,
for those who host their own. It speaks HTTPS, keeps its data in SQLite or
PostgreSQL, and limits guessing of passwords and e-mailed codes.

The package installs a systemd unit that runs the server as its own system
user, configured in /etc/orbit-sync-server/orbit-sync-server.conf; it is
not enabled until the administrator enables it.")

include(CPack)
