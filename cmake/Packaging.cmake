# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian package. The layout the program finds at run
# time: <prefix>/bin/zelterminal and its fonts, bell sound and library folder
# in <prefix>/share/zelterminal/ (see QtPlatform::resourceFolder and
# SetLibraryPath).
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Gui)

set(ZEL_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/zelterminal)
set(ZEL_SOURCE_RESOURCES ${PROJECT_SOURCE_DIR}/resources)

# The icon, drawn at build time.
add_executable(zelicon ${PROJECT_SOURCE_DIR}/tools/icon/main.cpp)
target_link_libraries(zelicon PRIVATE Qt6::Gui)
set(ZEL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ZEL_ICON_SIZES 48 128 256)
set(ZEL_ICONS)
foreach(size ${ZEL_ICON_SIZES})
  list(APPEND ZEL_ICONS ${ZEL_ICON_DIR}/${size}x${size}/zelterminal.png)
endforeach()
string(REPLACE ";" "," ZEL_ICON_SIZE_LIST "${ZEL_ICON_SIZES}")
add_custom_command(
  OUTPUT ${ZEL_ICONS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:zelicon> --out ${ZEL_ICON_DIR} --sizes ${ZEL_ICON_SIZE_LIST}
  DEPENDS zelicon
  COMMENT "Drawing the application icon"
  VERBATIM)
add_custom_target(zel_icon ALL DEPENDS ${ZEL_ICONS})

# The manual page, compressed as Debian keeps them, naming the share folder
# of the installation: the configured prefix's for an install from the build
# (/usr/local by default), /usr's for the package, whose staged copy
# cmake/PackageManPage.cmake swaps for the second page.
find_program(ZEL_GZIP gzip REQUIRED)
set(ZEL_PACKAGING_PREFIX /usr)
function(zel_man_page folder share)
  set(ZEL_MAN_SHARE_DIR ${share})
  # <prefix>/share/zelterminal: the prefix, for the udev rule and the completion.
  get_filename_component(data_dir ${share} DIRECTORY)
  get_filename_component(ZEL_MAN_PREFIX ${data_dir} DIRECTORY)
  set(ZEL_MAN_DATA_DIR ${data_dir})
  configure_file(${ZEL_SOURCE_RESOURCES}/zelterminal.1.in ${CMAKE_BINARY_DIR}/${folder}/zelterminal.1 @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${folder}/zelterminal.1.gz
    COMMAND sh -c "${ZEL_GZIP} -9 -n -c '${CMAKE_BINARY_DIR}/${folder}/zelterminal.1' > '${CMAKE_BINARY_DIR}/${folder}/zelterminal.1.gz'"
    DEPENDS ${CMAKE_BINARY_DIR}/${folder}/zelterminal.1
    COMMENT "Compressing the manual page (${share})"
    VERBATIM)
endfunction()
zel_man_page(man ${CMAKE_INSTALL_FULL_DATADIR}/zelterminal)
zel_man_page(man-package ${ZEL_PACKAGING_PREFIX}/${ZEL_SHARE_DIR})
set(ZEL_MAN_PAGE ${CMAKE_BINARY_DIR}/man/zelterminal.1.gz)
set(ZEL_PACKAGE_MAN_PAGE ${CMAKE_BINARY_DIR}/man-package/zelterminal.1.gz)
add_custom_target(zel_man_page ALL DEPENDS ${ZEL_MAN_PAGE} ${ZEL_PACKAGE_MAN_PAGE})

install(TARGETS zelterminal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ZEL_RESOURCE_DIR}/ DESTINATION ${ZEL_SHARE_DIR}
        FILES_MATCHING PATTERN "*.font" PATTERN "*.aif" PATTERN "*.qm")
install(FILES ${ZEL_SOURCE_RESOURCES}/zelterminal.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZEL_SOURCE_RESOURCES}/zelterminal-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME zelterminal.xml)
foreach(size ${ZEL_ICON_SIZES})
  install(FILES ${ZEL_ICON_DIR}/${size}x${size}/zelterminal.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZEL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# AppStream metainfo, with the project's version and release date.
set(ZEL_METAINFO_ID io.github.zelterminal.zelterminal)
set(ZEL_METAINFO ${CMAKE_BINARY_DIR}/metainfo/${ZEL_METAINFO_ID}.metainfo.xml)
configure_file(${ZEL_SOURCE_RESOURCES}/zelterminal.metainfo.xml.in ${ZEL_METAINFO} @ONLY)
install(FILES ${ZEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Bash completion, where bash-completion loads it on the first <TAB>.
install(FILES ${ZEL_SOURCE_RESOURCES}/zelterminal.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zelterminal)

# ModemManager leaves the known USB serial adapters alone (udev reads
# <prefix>/lib/udev/rules.d for /usr and /usr/local alike).
install(FILES ${ZEL_SOURCE_RESOURCES}/70-zelterminal-modemmanager.rules DESTINATION lib/udev/rules.d)

# Licence and changelog where Debian keeps them: the copyright file in the
# machine-readable format, CHANGELOG.md as a Debian changelog (the package is
# native: its version is the project's, with no Debian revision).
set(ZEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zelterminal)
set(ZEL_PACKAGE_CONTACT "ZelTerminal developers <zelterminal@example.org>")
set(ZEL_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog)
add_custom_command(
  OUTPUT ${ZEL_CHANGELOG}.gz
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUT=${ZEL_CHANGELOG} -DPACKAGE=zelterminal
          "-DMAINTAINER=${ZEL_PACKAGE_CONTACT}" -P ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMAND sh -c "${ZEL_GZIP} -9 -n -c '${ZEL_CHANGELOG}' > '${ZEL_CHANGELOG}.gz'"
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/DebianChangelog.cmake
  COMMENT "Writing the Debian changelog"
  VERBATIM)
add_custom_target(zel_changelog ALL DEPENDS ${ZEL_CHANGELOG}.gz)
install(FILES ${ZEL_SOURCE_RESOURCES}/copyright ${ZEL_CHANGELOG}.gz DESTINATION ${ZEL_DOC_DIR})

# cpack in the build folder makes build/zelterminal_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelterminal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZelTerminal")
set(CPACK_PACKAGE_CONTACT "${ZEL_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Serial-line terminal with nine terminal emulations")
# Below the summary, lines of at most 80 characters, as Debian's description
# format wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ZelTerminal connects to a remote machine over a serial line (a USB serial
adapter, a built-in port, a pseudo-terminal or a network port served by
ser2net) and shows its output on a small emulated video screen. It speaks
nine terminal protocols (eight vintage terminals and ANSI/VT100), keeps each
device's settings, reconnects after unplugging, transfers files with lrzsz
and replays captures headless.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/zelterminal/zelterminal")
set(CPACK_PACKAGING_INSTALL_PREFIX ${ZEL_PACKAGING_PREFIX})
# The staged manual page names the package's share folder.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageManPage.cmake)
set(CPACK_ZEL_PACKAGE_MAN_PAGE ${ZEL_PACKAGE_MAN_PAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window-system plugins (xcb, offscreen) are not found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own dialog texts in German; ser2net serves serial devices to the
# network, where the terminal opens them as rfc2217:// or tcp:// ports; lrzsz
# for the file transfers; a CJK face for the text views and dialogs (the
# emulated screen's glyphs are made at build time).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, ser2net, lrzsz, fonts-wqy-microhei")
# bash loads the completion from bash-completion's folder.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
include(CPack)
