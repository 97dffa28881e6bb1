# Every platform zentob is built for, one row each: the one home of these
# facts. The toolchain (cmake/toolchains/platform.cmake), the install groups
# (scripts/install-deps.sh), make cross-test, windows-test and wasm-test
# (cmake/platform-check.cmake), .ci/run's list, the release's artefacts and
# README's platform table all read them through cmake/platform-manifest.cmake,
# which also checks each row (the columns are described there).
#
# Adding a platform is adding a row; HACKING.md, "Adding an architecture".

zentob_platform(amd64 SYSTEM Linux DEBIAN_ARCH amd64 PROCESSOR x86_64 TRIPLE x86_64-linux-gnu
  PACKAGES g++ RUNNER none PRESET test BUILD_DIR build/test STATIC_PIE yes CI yes SHIPS deb tarball source
  TITLE "Linux x86-64 (amd64)" COMPILER "g++ 12, clang++ 14")

zentob_platform(arm64 SYSTEM Linux DEBIAN_ARCH arm64 PROCESSOR aarch64 TRIPLE aarch64-linux-gnu
  PACKAGES g++-12-aarch64-linux-gnu qemu-user RUNNER qemu-aarch64 STATIC_PIE yes CI yes SHIPS deb tarball
  TITLE "Linux arm64 (aarch64)")

zentob_platform(armel SYSTEM Linux DEBIAN_ARCH armel PROCESSOR arm TRIPLE arm-linux-gnueabi
  PACKAGES g++-12-arm-linux-gnueabi qemu-user RUNNER qemu-arm CI yes SHIPS deb tarball
  TITLE "Linux armel (ARMv5, soft float)")

zentob_platform(armhf SYSTEM Linux DEBIAN_ARCH armhf PROCESSOR arm TRIPLE arm-linux-gnueabihf
  PACKAGES g++-12-arm-linux-gnueabihf qemu-user RUNNER qemu-arm CI yes SHIPS deb tarball
  TITLE "Linux armhf (ARMv7, hard float)")

zentob_platform(i386 SYSTEM Linux DEBIAN_ARCH i386 PROCESSOR i386 TRIPLE i686-linux-gnu MULTIARCH i386-linux-gnu
  PACKAGES g++-12-i686-linux-gnu qemu-user RUNNER qemu-i386 NATIVE_ON x86_64 STATIC_PIE yes
  LEAVE_OUT
    "label x87: qemu emulates the x87 unit in software, so agreeing with it proves nothing about the processor"
    "test IsRetriedWhenASignalInterruptsItBeforeAnyByte: qemu-i386 7.2 hands a thread returning from a signal handler another thread's thread pointer"
  CI yes SHIPS deb tarball
  TITLE "Linux i386")

zentob_platform(mips64el SYSTEM Linux DEBIAN_ARCH mips64el PROCESSOR mips64el TRIPLE mips64el-linux-gnuabi64
  PACKAGES g++-12-mips64el-linux-gnuabi64 qemu-user RUNNER qemu-mips64el CI yes SHIPS deb tarball
  TITLE "Linux mips64el")

zentob_platform(ppc64el SYSTEM Linux DEBIAN_ARCH ppc64el PROCESSOR ppc64le TRIPLE powerpc64le-linux-gnu
  PACKAGES g++-12-powerpc64le-linux-gnu qemu-user RUNNER qemu-ppc64le CI yes SHIPS deb tarball
  TITLE "Linux ppc64el")

zentob_platform(riscv64 SYSTEM Linux DEBIAN_ARCH riscv64 PROCESSOR riscv64 TRIPLE riscv64-linux-gnu
  PACKAGES g++-12-riscv64-linux-gnu qemu-user m4 RUNNER qemu-riscv64 TEST_LIBRARIES built CI yes SHIPS deb tarball
  TITLE "Linux riscv64")

zentob_platform(s390x SYSTEM Linux DEBIAN_ARCH s390x PROCESSOR s390x TRIPLE s390x-linux-gnu
  PACKAGES g++-12-s390x-linux-gnu qemu-user RUNNER qemu-s390x CI yes SHIPS deb tarball
  TITLE "Linux s390x (big-endian)")

# Wine's loaders are called directly: the wine script runs under a shell that
# drops variables whose name holds a backslash, and wine64 would start a 32-bit
# program through start.exe, in a process of its own, which a signal to the
# loader's process (a Ctrl-C from the end-to-end tests) never reaches.
zentob_platform(windows-x86_64 SYSTEM Windows PROCESSOR x86_64 TRIPLE x86_64-w64-mingw32
  PACKAGES g++-mingw-w64-x86-64-posix wine wine64 RUNNER /usr/lib/wine/wine64 BUILD_DIR build/windows
  LEAVE_OUT
    "label terminal: a Windows program meets no POSIX terminal; its console is read on a Wine console in tmux"
    "test OddMessageFiles.FifoWithNothingBehindItDoesNotHangTheReport: opening a Unix FIFO blocks inside Wine itself"
  ALSO scripts/windows-console-smoke.sh CI yes SHIPS windows-zip windows-msi
  TITLE "Windows x86-64" COMPILER "MinGW-w64 (g++-mingw-w64-x86-64-posix)")

zentob_platform(windows-i686 SYSTEM Windows PROCESSOR x86 TRIPLE i686-w64-mingw32
  PACKAGES g++-mingw-w64-i686-posix wine wine32:i386 RUNNER /usr/lib/wine/wine BUILD_DIR build/windows-i686
  LEAVE_OUT
    "label terminal: a Windows program meets no POSIX terminal; its console is read on a Wine console in tmux"
    "test OddMessageFiles.FifoWithNothingBehindItDoesNotHangTheReport: opening a Unix FIFO blocks inside Wine itself"
  ALSO scripts/windows-console-smoke.sh CI yes SHIPS windows-zip windows-msi
  TITLE "Windows i686 (32-bit)" COMPILER "MinGW-w64 (g++-mingw-w64-i686-posix)")

zentob_platform(wasm32-wasi SYSTEM WASI PROCESSOR wasm32 TRIPLE wasm32-wasi
  PACKAGES clang-14 lld-14 llvm-14 binaryen wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
    libclang-rt-14-dev-wasm32 nodejs
  RUNNER scripts/wasi-launcher.mjs PRESET wasm BUILD_DIR build/wasm
  LEAVE_OUT
    "test Ends.StandardOutputThatRefusesEveryWriteFailsTheFirstRecord: Node reopens a closed standard output on /dev/null, where every write succeeds"
    "test Dialogue.InputFromDevNullOrClosedIsTheEndOfInput: Node reopens a closed standard input on /dev/null, the end of input instead of a failed read"
  ALSO scripts/wasi-host-tests.sh CI yes SHIPS web-zip npm
  TITLE "WebAssembly (WASI), Node" COMPILER "clang-14 --target=wasm32-wasi")
