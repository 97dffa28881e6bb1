# shellcheck shell=bash
# shellcheck disable=SC2034 # sourced: the scripts that source this file use its variables
# Sourced by the scripts that build for other machines: the one list of them.

# The Linux architectures other than the host's, by Debian's names: each cross
# compiler's triple (the name of its toolchain file in cmake/toolchains) and
# qemu's name of its processor.
all_arches=(arm64 armel armhf i386 mips64el ppc64el riscv64 s390x)
declare -A triple=([arm64]=aarch64-linux-gnu [armel]=arm-linux-gnueabi [armhf]=arm-linux-gnueabihf
  [i386]=i686-linux-gnu [mips64el]=mips64el-linux-gnuabi64 [ppc64el]=powerpc64le-linux-gnu
  [riscv64]=riscv64-linux-gnu [s390x]=s390x-linux-gnu)
declare -A processor=([arm64]=aarch64 [armel]=arm [armhf]=arm [i386]=i386 [mips64el]=mips64el
  [ppc64el]=ppc64le [riscv64]=riscv64 [s390x]=s390x)

# The Windows builds: the folder of each (make windows ARCH=...) and Wine's
# loader for its word size. wine64 would start a 32-bit program through
# start.exe, in a process of its own, which a signal to the loader's process
# (a Ctrl-C from the end-to-end tests) never reaches.
windows_arches=(x86_64 i686)
declare -A windows_folder=([x86_64]=build/windows [i686]=build/windows-i686)
declare -A windows_loader=([x86_64]=/usr/lib/wine/wine64 [i686]=/usr/lib/wine/wine)

# The Debian architectures whose C library can link a static position-independent
# executable (it ships rcrt1.o); on the others a static executable cannot be
# position-independent (cmake/hardening.cmake finds the same by trying).
static_pie_arches=(amd64 arm64 i386)
