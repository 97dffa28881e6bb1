# Thin wrapper around the CMake presets.
#   make            release executable at build/release/zentob
#   make run        build it and start the dialogue
#   make test       install missing packages, build with sanitizers, run every test
#   make test COMPILER=clang   the same with clang++
COMPILER ?= gcc
TEST_PRESET := $(if $(filter clang,$(COMPILER)),test-clang,test)

.PHONY: all release run test deps clean

all: release

release:
	@./scripts/install-deps.sh build
	cmake --preset release
	cmake --build --preset release

run: release
	./build/release/zentob

deps:
	@./scripts/install-deps.sh test

test: deps
	cmake --preset $(TEST_PRESET)
	cmake --build --preset $(TEST_PRESET)
	ctest --preset $(TEST_PRESET)

clean:
	rm -rf build
