# `make deb`: a Debian package of the install component. dpkg-shlibdeps
# finds the libraries the binaries link; what they load by name at run time
# (the QML modules, the tray and keyring services, the tools the commands
# start) is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qivra-pro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Halvane)
set(CPACK_PACKAGE_CONTACT "${QIVRA_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop automation: shortcuts from hotkeys, schedules and links")
set(CPACK_PACKAGE_DESCRIPTION
    "Qivra Pro runs shortcuts, lists of commands that type, click, open, call web\n"
    "services and speak, from global hotkeys, schedules, desktop events, menus,\n"
    "palettes, qivra:// links and remote channels. Its MCP server lets AI agents\n"
    "use it under a policy the user chooses.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${QIVRA_COMPONENT};/")
set(CPACK_PACKAGE_FILE_NAME qivra-pro_${PROJECT_VERSION}_amd64)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's private libraries are found through RUNPATH, not the system's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, \
qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel, qml6-module-qt-labs-platform, qml6-module-qt-labs-qmlmodels, \
libqt6svg6, at-spi2-core, dbus-user-session | dbus-x11, xdg-utils, espeak-ng")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "gnome-keyring | kwalletmanager, libsecret-tools, sox, pulseaudio-utils, pocketsphinx-en-us")
include(CPack)
