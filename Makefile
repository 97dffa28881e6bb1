# Thin wrapper around the CMake presets and the scripts in scripts/. Every
# target that needs Debian packages installs the missing ones first
# (scripts/install-deps.sh), so that a missing tool is named before any work.
#   make               release executable at build/release/zentob
#   make release       every artefact of this commit in dist/, with SHA256SUMS
#   make reproducible-check   the release built twice in different settings, compared
#   make run           build it quietly and start the dialogue
#   make test          install missing packages, build with sanitizers, run every test, then
#                      shellcheck and eslint over every shell and JavaScript file (scripts/lint.sh)
#   make test COMPILER=clang   the same with clang++
#   make install       install under PREFIX (default /usr/local), honouring DESTDIR
#   make package       the Debian package (debian/, dpkg-buildpackage) in build/release, checked by lintian
#   make bench         benchmarks of the release build
#   make fuzz          each fuzz target for a bounded time (FUZZ_SECONDS, default 60)
#   make valgrind      every session of the session test under valgrind
#   make cross-test    every Debian architecture and riscv64 under qemu, against the native build
#   make cross-test ARCHES="armhf i386"   the same for some of them
#   make windows       build/windows/zentob.exe with MinGW-w64
#   make windows ARCH=i686   build/windows-i686/zentob.exe, for 32-bit Windows
#   make windows-test  both Windows executables under Wine: the cross-test comparisons and the unit tests
#   make windows-package  build/windows/zentob-windows.zip: the program, its message file, its manual
#   make wasm          build/wasm/zentob.wasm for WASI with clang-14
#   make wasm-test     the same byte-for-byte comparisons as cross-test, under Node's WASI
#   make web           build/web: the page that runs zentob in a browser tab
#   make web-serve     serve build/web on 127.0.0.1 (WEB_PORT, default 8018)
#   make web-package   build/zentob-web.zip and build/zentob.html: the page for any static host or to open as a file
#   make web-test      the page's modules under Node, then the page in Chromium, Firefox ESR and WebKitGTK
COMPILER ?= gcc
WEB_PORT ?= 8018
PREFIX ?= /usr/local
TEST_PRESET := $(if $(filter clang,$(COMPILER)),test-clang,test)
ARCH ?= x86_64
WINDOWS_DIR := build/windows$(if $(filter i686,$(ARCH)),-i686)

.PHONY: all release reproducible-check run test deps install package bench fuzz valgrind cross-test windows windows-test windows-package wasm wasm-test web web-serve web-package web-test clean

all:
	@./scripts/install-deps.sh build
	cmake --preset release
	cmake --build --preset release

release:
	./scripts/release.sh

reproducible-check:
	./scripts/reproducible-check.sh

# The dialogue is the first thing on the screen: the build says one line when
# it has work to do and shows its output only when it fails.
run:
	@./scripts/install-deps.sh build
	@./scripts/build-release-quietly.sh
	@./build/release/zentob

deps:
	@./scripts/install-deps.sh test

test: deps
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET)
	ctest --preset $(TEST_PRESET)
	./scripts/lint.sh

install: all
	cmake --install build/release --prefix "$(PREFIX)"

package:
	@./scripts/install-deps.sh package
	./scripts/build-deb.sh amd64 build/release

bench:
	@./scripts/install-deps.sh bench
	./scripts/bench.sh

fuzz:
	@./scripts/install-deps.sh fuzz
	./scripts/fuzz.sh

valgrind:
	@./scripts/install-deps.sh valgrind test
	./scripts/valgrind.sh

cross-test:
	@./scripts/install-deps.sh cross
	./scripts/cross-test.sh $(ARCHES)

windows:
	@./scripts/install-deps.sh windows
	cmake -S . -B $(WINDOWS_DIR) -G Ninja $(if $(wildcard $(WINDOWS_DIR)/CMakeCache.txt),,--toolchain cmake/toolchains/$(ARCH)-w64-mingw32.cmake) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS_DIR)

# Builds both executables itself, with their unit tests.
windows-test:
	@./scripts/install-deps.sh windows test
	./scripts/windows-test.sh

windows-package: windows all
	./scripts/windows-package.sh --arch $(ARCH)

# Configured once: the build configures itself again when a CMake file changes.
wasm:
	@./scripts/install-deps.sh wasm
	$(if $(wildcard build/wasm/CMakeCache.txt),,cmake --preset wasm)
	cmake --build --preset wasm

wasm-test: wasm
	./scripts/wasm-test.sh

web: wasm
	./scripts/web-build.sh

web-serve: web
	node web/tools/serve.mjs build/web $(WEB_PORT)

web-package: web
	./scripts/web-package.sh

web-test: web all
	./scripts/web-test.sh

clean:
	rm -rf build
