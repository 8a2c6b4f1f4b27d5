# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening for the optimised builds (the package is made from one):
# checked string and memory functions, stack protector, and relocations made
# read-only before main with every symbol bound at start. Not with the
# sanitizers, whose interceptors and fortified functions get in each other's way.
if(NOT ZEL_SANITIZE)
  set(zel_hardened_configs "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${zel_hardened_configs}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
  add_link_options("$<${zel_hardened_configs}:LINKER:-z,relro,-z,now>")
endif()
