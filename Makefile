# Every target installs and configures what it needs first.
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
BENCH_DIR ?= build-bench
CMAKE_FLAGS ?=

.PHONY: deps build test test-asan bench play clean format format-check

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ALSOFT_DRIVERS=null ctest --output-on-failure -j $(JOBS)

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFREEFALL_ASAN=ON $(CMAKE_FLAGS)

test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS) --target freefall_tests
	cd $(ASAN_DIR) && ALSOFT_DRIVERS=null \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DFREEFALL_BENCH=ON $(CMAKE_FLAGS)

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS) --target freefall_bench
	ALSOFT_DRIVERS=null $(BENCH_DIR)/freefall_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

play: build
	@if [ -x $(BUILD_DIR)/freefall ]; then $(BUILD_DIR)/freefall $(ARGS); \
	else echo "freefall: the game is not playable yet (no app built)"; fi

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(BENCH_DIR)

FORMAT_FILES = git ls-files '*.cpp' '*.h'

format:
	@$(FORMAT_FILES) | xargs clang-format -i

format-check:
	@$(FORMAT_FILES) | xargs clang-format --dry-run --Werror
