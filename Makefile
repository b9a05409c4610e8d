# The two commands of the README: `make run` and `make test`. Both set the machine up first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
ARGS ?=

.PHONY: setup configure build run test bench package artsheet clean test-sanitize fuzz
.DEFAULT_GOAL := build

# Unit suites (one per folder of tests/ with .cpp files); the end-to-end scripts and benchmarks are
# not part of the sanitizer run.
UNIT_SUITES = $(filter-out test_service,$(sort $(foreach d,$(wildcard tests/*/),$(if $(wildcard $(d)*.cpp),test_$(notdir $(d:/=))))))
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 180
FUZZERS = $(sort $(patsubst tests/fuzz/%_fuzz.cc,fuzz_%,$(wildcard tests/fuzz/*_fuzz.cc)))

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
	@echo "== the real window under Xvfb"; python3 bench/window_bench.py $(BUILD)/sproutle

# A .deb of the game in $(BUILD)/, with its dependencies read from the binary.
package: build
	cd $(BUILD) && cpack -G DEB

artsheet: build
	$(BUILD)/artsheet $(BUILD)/artsheet.png

# The fonts are registered once and kept for the life of the process, as fontconfig and Pango
# keep them: .ci/lsan.supp names those allocations.
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPROUTLE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j2 --target $(UNIT_SUITES)
	cd $(SANITIZE_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j2 --timeout 900 -E '^e2e_'

# Each harness of tests/fuzz runs FUZZ_SECONDS on its corpus folder (kept in the build folder);
# a crash leaves its input there as crash-*, for a row of the unit tests' regression tables.
# The harnesses need clang with libFuzzer, which the set-up installs when it may; without them the
# run says so and is skipped.
FUZZ_CXX ?= clang++-14
FUZZ_CC ?= clang-14
fuzz: setup
	@if ! command -v $(FUZZ_CXX) >/dev/null; then \
	  echo "fuzz: skipped, $(FUZZ_CXX) is not installed (scripts/setup.sh installs it when run as root)"; exit 0; fi; \
	CXX=$(FUZZ_CXX) CC=$(FUZZ_CC) cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; \
	if ! grep -q '^SPROUTLE_HAS_LIBFUZZER:INTERNAL=1' $(FUZZ_BUILD)/CMakeCache.txt; then \
	  echo "fuzz: skipped, $(FUZZ_CXX) cannot link libFuzzer (package libclang-rt-14-dev)"; exit 0; fi; \
	cmake --build $(FUZZ_BUILD) -j2 --target $(FUZZERS) && \
	for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$f $(FUZZ_BUILD)/crashes; \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  $(FUZZ_BUILD)/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crashes/$$f- $(FUZZ_BUILD)/corpus/$$f tests/fuzz/seeds/$$f \
	    >$(FUZZ_BUILD)/$$f.log 2>&1 || { tail -n 40 $(FUZZ_BUILD)/$$f.log; exit 1; }; \
	  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done' $(FUZZ_BUILD)/$$f.log; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
