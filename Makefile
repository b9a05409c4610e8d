# The two commands of the README: `make run` and `make test`. Both set the machine up first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
ARGS ?=

.PHONY: setup configure build run test bench package artsheet clean
.DEFAULT_GOAL := build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	$(BUILD)/sproutle $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j2 --timeout 600

bench: build
	@set -e; for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# A .deb of the game in $(BUILD)/, with its dependencies read from the binary.
package: build
	cd $(BUILD) && cpack -G DEB

artsheet: build
	$(BUILD)/artsheet $(BUILD)/artsheet.png

clean:
	rm -rf $(BUILD)
