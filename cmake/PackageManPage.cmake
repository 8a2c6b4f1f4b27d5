# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after the files are staged: the manual page staged from the
# build names the build's install prefix; the package's names /usr.
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/zelterminal.1.gz")
if(NOT staged)
  message(FATAL_ERROR "PackageManPage: no staged manual page under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(page IN LISTS staged)
  file(COPY_FILE "${CPACK_ZEL_PACKAGE_MAN_PAGE}" "${page}")
endforeach()
