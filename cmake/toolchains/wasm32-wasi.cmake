# WebAssembly build for WASI (preview 1) with Debian's clang-14 and lld-14,
# against wasi-libc and the wasm32 builds of libc++, libc++abi and compiler-rt
# (packages clang-14, lld-14, llvm-14, binaryen, wasi-libc, libc++-14-dev-wasm32,
# libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32). Run under Node's WASI
# by scripts/wasi-launcher.mjs, or in a page's own WASI host.
#
#   cmake --preset wasm        (build/wasm/zentob.wasm)
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_VERSION 1)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake 3.25 has no platform file for WASI; ours is in cmake/Platform.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/..)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# LLVM's own archiver: GNU ar writes no symbol index for wasm objects or for
# the bitcode of link-time optimisation, and wasm-ld needs one.
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")

# The compiler's default sysroot is Debian's wasi-libc; nothing is looked up on the host.
set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi /usr/include/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)


# Binaryen's optimiser (package binaryen) runs over every linked module: beyond
# what LLVM did, it splits the data segment around its longer runs of zero
# bytes, which a fresh memory holds anyway. Of the 178 KiB that wasm-ld writes,
# it takes 23 KiB of data (the tables of the real fields' scaling are half
# zeros) and 9 KiB of code.
find_program(ZENTOB_WASM_OPT wasm-opt REQUIRED)
set(CMAKE_CXX_LINK_EXECUTABLE
  "<CMAKE_CXX_COMPILER> <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>"
  "${ZENTOB_WASM_OPT} -O3 <TARGET> -o <TARGET>")
