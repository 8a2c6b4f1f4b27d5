# SPDX-License-Identifier: GPL-3.0-or-later
# The one version of the program: project(VERSION) in the top CMakeLists.txt.
# The program shows it as hundredths (1.59), so the minor part has exactly two
# digits. CHANGELOG.md's first entry must be that version; its date is the
# release date of the package, the manual page and the AppStream metainfo.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9][0-9]$")
  message(FATAL_ERROR "project(VERSION ${PROJECT_VERSION}): write MAJOR.MINOR with a two-digit minor (1.59)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md zel_release_heading REGEX "^## " LIMIT_COUNT 1)
if(NOT zel_release_heading MATCHES "^## ([0-9.]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "CHANGELOG.md: the first entry's heading must read \"## VERSION (YYYY-MM-DD)\", not \"${zel_release_heading}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${CMAKE_MATCH_1}, the project's version ${PROJECT_VERSION}")
endif()
set(ZEL_RELEASE_DATE ${CMAKE_MATCH_2})
# As the program keeps it: 159 for 1.59.
math(EXPR ZEL_VERSION_HUNDREDTHS "${PROJECT_VERSION_MAJOR} * 100 + ${PROJECT_VERSION_MINOR}")
