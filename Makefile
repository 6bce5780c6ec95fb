# SPDX-License-Identifier: GPL-3.0-or-later
# make test  installs what is missing, builds, and runs every test headless
# make run   installs what is missing, builds, and opens the window
BUILD ?= build
CMAKE_FLAGS ?=

JOBS ?= $(shell nproc)

.PHONY: deps configure build test run clean

deps:
	@scripts/install-deps.sh
	@scripts/ensure-locales.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest -j$(JOBS) --output-on-failure --timeout 300

# Only the window: the tests are not built.
run: configure
	cmake --build $(BUILD) --target tarvinel
	scripts/run-window.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# Beyond `make test` (see docs/developers.md):
# make bench     Google Benchmark figures of the tick, the sweep and painting (Release)
# make soak      a million ticks with random edits; fails when memory grows
# make fuzz      each libFuzzer target for FUZZ_SECONDS on its seed corpus (Clang 14)
# make sanitize  every test built with AddressSanitizer and UBSan, through CTest
# make check-format  every C++ file formatted as .clang-format says
# make ci-extra  what CI runs after `make test`
FUZZ_SECONDS ?= 25
SOAK_ARGS ?=
CI_SOAK_ARGS ?= --ticks 100000 --every 20000

.PHONY: deps-extra bench soak fuzz sanitize check-format ci-extra

deps-extra:
	@scripts/install-deps.sh --extra

bench: deps
	scripts/bench.sh build-bench

soak: deps
	scripts/soak.sh build-bench $(SOAK_ARGS)

fuzz: deps-extra
	scripts/fuzz.sh $(FUZZ_SECONDS) build-fuzz

sanitize: deps
	scripts/sanitize.sh build-asan

check-format: deps-extra
	scripts/check-format.sh

ci-extra: deps-extra
	scripts/sanitize.sh build-asan
	scripts/fuzz.sh $(FUZZ_SECONDS) build-fuzz
	scripts/soak.sh build-bench $(CI_SOAK_ARGS)

# The Debian package (see README, Installing the Debian package):
# make package        the .deb of a Release build, in build-package/
# make package-check  builds it, runs lintian, installs it, runs the
#                     installed programs and removes it again (root or sudo)
.PHONY: help deps-package deps-package-check package package-check
.DEFAULT_GOAL := help

help:
	@echo "Tarvinel: make TARGET, where TARGET is one of"
	@echo "  run            install what is missing, build, and open the window"
	@echo "  test           install what is missing, build, and run every test headless"
	@echo "  bench          Google Benchmark figures of the tick, the sweep and painting (Release)"
	@echo "  soak           a million ticks with random edits; fails when memory grows"
	@echo "  fuzz           each libFuzzer target for FUZZ_SECONDS (now $(FUZZ_SECONDS)) s (Clang 14)"
	@echo "  sanitize       every test built with AddressSanitizer and UBSan, through CTest"
	@echo "  check-format   every C++ file formatted as .clang-format says (clang-format 14)"
	@echo "  ci-extra       what CI runs after make test: sanitize, fuzz and a short soak"
	@echo "  package        the Debian package of a Release build, in build-package/"
	@echo "  package-check  build the package, lintian, install it, run it, remove it"
	@echo "  clean          remove the build folder $(BUILD)/"
	@echo "Missing Debian packages are installed first, with sudo when you are not root."

deps-package:
	@scripts/install-deps.sh --package

deps-package-check:
	@scripts/install-deps.sh --package-check

package: deps deps-package
	scripts/package.sh build-package

package-check: deps deps-package-check
	scripts/package-check.sh build-package
