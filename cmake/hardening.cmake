# Hardened Linux executables: every object built with the stack protector,
# fortified C library calls and as position-independent code (with control-flow
# protection on x86), the executable linked with read-only relocations and
# immediate binding. The sanitizer builds leave this out: their run-times bring
# checks of their own and _FORTIFY_SOURCE gets in their way.
#
# ZENTOB_STATIC_PIE_SUPPORTED says whether the C library has the start file of
# a static position-independent executable (rcrt1.o): Debian's has it for amd64,
# arm64 and i386 only. src/dialogue links the executable by it.
option(ZENTOB_HARDENED "Build hardened Linux executables" ON)
set(ZENTOB_STATIC_PIE_SUPPORTED OFF)
set(ZENTOB_HARDENING_APPLIED OFF)
if(ZENTOB_HARDENED AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ZENTOB_SANITIZE)
  set(ZENTOB_HARDENING_APPLIED ON)
  add_compile_options(-fPIE -fstack-protector-strong -D_FORTIFY_SOURCE=2)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
    add_compile_options(-fcf-protection)
  endif()
  add_link_options(-Wl,-z,relro,-z,now)

  # A toolchain that links every executable -static (the cross tests') keeps
  # them so: -static beside -static-pie mixes the start files of both, and the
  # executable that some linkers then make crashes at once.
  string(REGEX MATCH "(^| )-static( |$)" zentob_static_everywhere "${CMAKE_EXE_LINKER_FLAGS}")
  if(NOT zentob_static_everywhere)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS -fPIE)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    check_cxx_source_compiles("int main() { return 0; }" ZENTOB_LINKS_STATIC_PIE)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    set(ZENTOB_STATIC_PIE_SUPPORTED ${ZENTOB_LINKS_STATIC_PIE})
  endif()
endif()
