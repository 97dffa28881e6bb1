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
#   make cross-test    every Linux row of cmake/platforms.cmake under qemu: the same ctest run for each
#   make cross-test ARCHES="armhf i386"   the same for some of them
#   make windows       build/windows/zentob.exe with MinGW-w64
#   make windows ARCH=i686   build/windows-i686/zentob.exe, for 32-bit Windows
#   make windows-test  both Windows executables under Wine: the same ctest run, and the console in tmux
#   make windows-package  build/windows/zentob-windows.zip: the program, its message file, its manual
#   make windows-msi   build/windows/zentob-windows.msi: the installer (wixl), from the zip (ARCH=i686 for 32-bit)
#   make windows-msi-test  that installer installed, run from the PATH and uninstalled under Wine
#   make wasm          build/wasm/zentob.wasm for WASI with clang-14
#   make wasm-test     the same ctest run under Node's WASI, and the launcher's own tests
#   make npm-package   build/npm/zentob-VERSION.tgz: the npm package (npm pack), the module under Node
#   make npm-test      that package installed into a fresh prefix, checked as wasm-test checks the module
#   make web           build/web: the page that runs zentob in a browser tab
#   make web-serve     serve build/web on 127.0.0.1 (WEB_PORT, default 8018)
#   make web-package   build/zentob-web.zip and build/zentob.html: the page for any static host or to open as a file
#   make web-test      the page's modules under Node, then the page in Chromium, Firefox ESR and WebKitGTK
COMPILER ?= gcc
WEB_PORT ?= 8018
PREFIX ?= /usr/local
TEST_PRESET := $(if $(filter clang,$(COMPILER)),test-clang,test)
ARCH ?= x86_64

.PHONY: all release reproducible-check run test deps install package bench fuzz valgrind cross-test windows windows-test windows-package windows-msi windows-msi-test wasm wasm-test npm-package npm-test web web-serve web-package web-test clean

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

# The platform checks: the rows of cmake/platforms.cmake (scripts/platform-test.sh).
cross-test:
	@./scripts/install-deps.sh test cross $(or $(ARCHES),linux-cross)
	./scripts/platform-test.sh $(or $(ARCHES),$$(scripts/platforms.sh names linux-cross))

windows:
	@./scripts/install-deps.sh windows
	cmake -DZENTOB_PLATFORM=windows-$(ARCH) -DSTEPS=build -P cmake/platform-check.cmake

# Builds both executables itself, with their unit tests.
windows-test:
	@./scripts/install-deps.sh windows test
	./scripts/platform-test.sh $$(scripts/platforms.sh names windows)

windows-package: windows all
	./scripts/windows-package.sh --arch $(ARCH)

windows-msi: windows-package
	./scripts/windows-msi.sh --arch $(ARCH)

windows-msi-test: windows-msi
	./scripts/windows-msi-check.sh --arch $(ARCH)

# Configured once: the build configures itself again when a CMake file changes.
wasm:
	@./scripts/install-deps.sh wasm
	$(if $(wildcard build/wasm/CMakeCache.txt),,cmake --preset wasm)
	cmake --build --preset wasm

wasm-test: wasm
	@./scripts/install-deps.sh test
	./scripts/platform-test.sh $$(scripts/platforms.sh names wasi)

npm-package: wasm all
	./scripts/npm-package.sh

npm-test: npm-package
	./scripts/npm-check.sh

web: wasm
	./scripts/web-build.sh

web-serve: web
	node web/tools/serve.mjs build/web $(WEB_PORT)

web-package: web all
	./scripts/web-package.sh

web-test: web all
	./scripts/web-test.sh

clean:
	rm -rf build
