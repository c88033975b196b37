# SPDX-License-Identifier: GPL-3.0-or-later
# The two set-up commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
export LC_ALL ?= fr_FR.UTF-8

.PHONY: deps configure build run test sanitize-build fuzz-build package tidy clean

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/valdorane

# Every test again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-build: deps
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVALDORANE_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)

# The fuzz targets of the text rules, with clang's libFuzzer.
fuzz-build: deps
	cmake -S fuzz -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD)-fuzz -j $(JOBS)

# The tests, the same tests under the sanitizers, each fuzz target for FUZZ_SECONDS,
# then the package built and checked.
test: build sanitize-build fuzz-build
	scripts/run-tests.sh $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(FUZZ_SECONDS) $(BUILD)-package

# The static checks of .clang-tidy over every source of the build (a few minutes).
tidy: build
	run-clang-tidy -p $(BUILD) -quiet "$(CURDIR)/(src|tests|bench)/.*\.cpp$$"

# The Debian package, $(BUILD)-package/valdorane_2.0_amd64.deb, from a build of its own.
package: deps
	JOBS=$(JOBS) scripts/build-package.sh $(BUILD)-package

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(BUILD)-package
